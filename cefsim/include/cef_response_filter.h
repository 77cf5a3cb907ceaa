// Rewrites a response body as it is read. IO thread.
#ifndef CEF_INCLUDE_CEF_RESPONSE_FILTER_H_
#define CEF_INCLUDE_CEF_RESPONSE_FILTER_H_
#pragma once

#include "include/cef_base.h"

// Passes a response body through client code block by block: InitFilter comes first, then Filter
// for successive buffers.
class CefResponseFilter : public virtual CefBase {
 public:
  typedef cef_response_filter_status_t FilterStatus;

  virtual bool InitFilter() =0;
  // Input and output are counted separately, so the body may grow or shrink: reading 10 bytes and
  // writing 14 sets data_in_read to 10 and data_out_written to 14, which must fit in
  // data_out_size.
  virtual FilterStatus Filter(void* data_in,
                              size_t data_in_size,
                              size_t& data_in_read,
                              void* data_out,
                              size_t data_out_size,
                              size_t& data_out_written) =0;
};

#endif  // CEF_INCLUDE_CEF_RESPONSE_FILTER_H_
