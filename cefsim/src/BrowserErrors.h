// Chromium's texts for the network error codes CEF reports.
#ifndef CEFSIM_SRC_BROWSERERRORS_H_
#define CEFSIM_SRC_BROWSERERRORS_H_

#include <string>

#include "include/internal/cef_types.h"

namespace cefsim {

// "net::ERR_ABORTED" for ERR_ABORTED, and so on.
std::string ErrorText(cef_errorcode_t code);

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERERRORS_H_
