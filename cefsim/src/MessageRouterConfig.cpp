/*
 * Fills in the default names of the two JavaScript query functions.
 */
#include "include/wrapper/cef_message_router.h"

CefMessageRouterConfig::CefMessageRouterConfig()
    : js_query_function("cefQuery"), js_cancel_function("cefQueryCancel") {}
