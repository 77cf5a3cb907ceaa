#pragma once

// The service interfaces are used across modules (the providing module makes
// the object, another one calls it): their type information is visible.
#if defined(_WIN32)
#define HOVSERVICES_API
#else
#define HOVSERVICES_API __attribute__((visibility("default")))
#endif
