#pragma once
// The check compiled in HeadersInExternC.cpp, where the headers sit inside extern "C".

namespace zortana::tests {

// True when the C API and the record helpers are declared as a host expects.
bool headers_declare_one_api();

}  // namespace zortana::tests
