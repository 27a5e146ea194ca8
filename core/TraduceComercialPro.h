#pragma once
// The Comercial Premium queries that callers send, rewritten for the schema
// of CONTPAQi Comercial Pro: the generic query service passes every query
// text of system type 5 through here. A pure text function: safe from any
// thread, never throws beyond std::bad_alloc.
#include <string>

namespace quorvex {

// The first matching case applies: the units query and the tax-names query
// are replaced whole; the stamped-invoices, pending-documents and addresses
// queries have their Premium part replaced, so that the value the caller
// appended after it follows on a new line. Any other text comes back unchanged.
std::string TraduceComercialPro(const std::string& pConsulta);

}  // namespace quorvex
