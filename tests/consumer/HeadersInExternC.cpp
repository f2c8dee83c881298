// The C headers as a C++ host may include them: inside an extern "C" block, next to the
// C++ object model. A test reads the declarations back, so a header that puts C++
// outside extern "C++" or leaves a function out fails to build here.

extern "C" {
#include "zortana/record.h"
#include "zortana/zortana.h"
}
#include "zortana/mzor.h"

#include "tests/consumer/HeadersInExternC.h"

namespace zortana::tests {

bool headers_declare_one_api() {
  Record record;  // the C++ helper stays usable when its header sat in extern "C"
  record.set_int(ZORTANA_FIELD_BUTTON_SET, 3);
  int (*show)(unsigned char*) = &zortana_show;
  const char* (*last_error)() = &zortana_last_error;
  int (*share)(const char*, void*, std::size_t) = &ZorrtShareRecord;
  return record.integer(ZORTANA_FIELD_BUTTON_SET) == 3 && show != nullptr &&
         last_error != nullptr && share != nullptr && mzor::kRecordLength == ZORTANA_RECORD_LENGTH;
}

}  // namespace zortana::tests
