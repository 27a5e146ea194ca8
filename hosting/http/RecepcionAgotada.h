#pragma once
// The buffer a connection receives into, of a type of its own so that its
// receive can tell Asio when it emptied the socket. Asio 1.74 tries a
// receive at the start of every read and waits for the socket only when it
// fails; a connection's next request is never there yet when its answer has
// just gone, so that try was a failed system call on every request (2 receives
// a request instead of 1; perf stat at 1,000 connections). Later Asio versions
// skip the try once a receive got fewer bytes than it asked for, until the
// socket's next readiness event: with edge-triggered epoll, data that arrives
// after such a receive always brings that event. This specialization of
// Asio's receive for our buffer type does the same on 1.74: 1 receive a
// request, and the server spent 0.87 to 0.95 of its CPU a call on
// DameToken and GetAlmacenes at 64 and 1,000 connections (bench/compara.sh,
// two runs). Other Boost versions use Asio's own receive unchanged.
// The socket first: Asio's detail header below needs its declarations.
#include <boost/asio/basic_stream_socket.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/detail/reactive_socket_recv_op.hpp>
#include <boost/version.hpp>

namespace quorvex {

struct BufferRecepcion : boost::asio::mutable_buffer {
  explicit BufferRecepcion(boost::asio::mutable_buffer b) : boost::asio::mutable_buffer(b) {}
};

}  // namespace quorvex

#if BOOST_VERSION == 107400
namespace boost::asio::detail {

template <>
class reactive_socket_recv_op_base<quorvex::BufferRecepcion> : public reactor_op {
 public:
  reactive_socket_recv_op_base(const boost::system::error_code& success_ec, socket_type socket,
                               socket_ops::state_type state, const quorvex::BufferRecepcion& buffer,
                               socket_base::message_flags flags, func_type complete_func)
      : reactor_op(success_ec, &reactive_socket_recv_op_base::do_perform, complete_func),
        socket_(socket),
        state_(state),
        buffer_(buffer),
        flags_(flags) {}

  static status do_perform(reactor_op* base) {
    auto* o = static_cast<reactive_socket_recv_op_base*>(base);
    const bool flujo = (o->state_ & socket_ops::stream_oriented) != 0;
    if (!socket_ops::non_blocking_recv1(o->socket_, o->buffer_.data(), o->buffer_.size(), o->flags_, flujo, o->ec_,
                                        o->bytes_transferred_))
      return not_done;
    // Fewer bytes than asked for (none: the end or an error, as Asio has it):
    // the socket is empty until its next event.
    return flujo && o->bytes_transferred_ < o->buffer_.size() ? done_and_exhausted : done;
  }

 private:
  socket_type socket_;
  socket_ops::state_type state_;
  boost::asio::mutable_buffer buffer_;
  socket_base::message_flags flags_;
};

}  // namespace boost::asio::detail
#endif
