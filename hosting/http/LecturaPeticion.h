#pragma once
// How a request is read off a connection: the parser's limits and the read
// buffer's size. The connection and the request fuzzer both set them here, so
// the fuzzer reads requests exactly as the server does. Pure, any thread.
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <cstdint>

namespace quorvex {

using ParserPeticion = boost::beast::http::request_parser<boost::beast::http::string_body>;

// limiteEncabezado: request line and headers together; limiteCuerpo: the
// decoded body. Beyond either the parser stops with header_limit / body_limit.
inline void LimitaParser(ParserPeticion& parser, std::size_t limiteEncabezado, std::size_t limiteCuerpo) {
  parser.header_limit(static_cast<std::uint32_t>(limiteEncabezado));
  parser.body_limit(limiteCuerpo);
}

// The read buffer holds no more than a header may take, so the trailer of a
// chunked body (which the parser does not limit) stops at buffer_overflow.
inline boost::beast::flat_buffer BufferPeticion(std::size_t limiteEncabezado) {
  return boost::beast::flat_buffer(limiteEncabezado);
}

}  // namespace quorvex
