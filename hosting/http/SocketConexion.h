#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>

namespace quorvex {

// A connection's socket, on its strand by the strand's own type: through the
// type-erased executor, copying and calling it on every step took 5 % of a
// small call's server CPU (perf, GetAlmacenes at 64 connections); this type
// cut 6.6 % of a DameToken's instructions and 2.3 % of a GetAlmacenes's
// (callgrind over one connection).
using SocketConexion =
    boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::strand<boost::asio::io_context::executor_type>>;

}  // namespace quorvex
