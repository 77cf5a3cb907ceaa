// Byte streams. cefsim declares the interfaces only (drag data hands file
// contents to a writer); it creates no streams of its own.
#ifndef CEF_INCLUDE_CEF_STREAM_H_
#define CEF_INCLUDE_CEF_STREAM_H_
#pragma once

#include "include/cef_base.h"
#include "cefsim_export.h"

// Byte streams modelled on the C stdio calls, in two pairs. The Handler classes are implemented by
// the client, and the exported CefStreamReader and CefStreamWriter offer the same methods to code
// that uses a stream.
class CefReadHandler : public virtual CefBase {
 public:
  // Counts items as fread does, not bytes: with size 4, n 5 and 12 bytes left, the result is 3.
  virtual size_t Read(void* ptr, size_t size, size_t n) =0;
  virtual int Seek(int64 offset, int whence) =0;
  virtual int64 Tell() =0;
  virtual int Eof() =0;
  virtual bool MayBlock() =0;
};

class CEFSIM_EXPORT CefStreamReader : public virtual CefBase {
 public:
  virtual size_t Read(void* ptr, size_t size, size_t n) =0;
  virtual int Seek(int64 offset, int whence) =0;
  virtual int64 Tell() =0;
  virtual int Eof() =0;
  virtual bool MayBlock() =0;
};

class CefWriteHandler : public virtual CefBase {
 public:
  virtual size_t Write(const void* ptr, size_t size, size_t n) =0;
  virtual int Seek(int64 offset, int whence) =0;
  virtual int64 Tell() =0;
  virtual int Flush() =0;
  virtual bool MayBlock() =0;
};

class CEFSIM_EXPORT CefStreamWriter : public virtual CefBase {
 public:
  // The result counts whole items of |size| bytes, so a value below |n| means that not everything
  // was written.
  virtual size_t Write(const void* ptr, size_t size, size_t n) =0;
  virtual int Seek(int64 offset, int whence) =0;
  virtual int64 Tell() =0;
  virtual int Flush() =0;
  virtual bool MayBlock() =0;
};

#endif  // CEF_INCLUDE_CEF_STREAM_H_
