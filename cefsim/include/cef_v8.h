// The render process's JavaScript world, as far as cefsim models it. cefsim
// does not run V8: a page's script context is a CefV8Context that knows its
// browser, frame and renderer thread; the functions that renderer-side
// components install in it (the message router's query and cancel functions)
// are cefsim's own page model. CefV8Value and the other value interfaces are
// declared so that signatures compile; cefsim creates no such values.
#ifndef CEF_INCLUDE_CEF_V8_H_
#define CEF_INCLUDE_CEF_V8_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_task.h"
#include "cefsim_export.h"

class CefV8Exception;
class CefV8Handler;
class CefV8StackFrame;
class CefV8Value;

// A script context: one per document of a frame, render process only (R).
class CEFSIM_EXPORT CefV8Context : public virtual CefBase {
 public:
  // The context whose script is running on this thread, or NULL.
  static CefRefPtr<CefV8Context> GetCurrentContext();
  static CefRefPtr<CefV8Context> GetEnteredContext();
  static bool InContext();

  virtual CefRefPtr<CefTaskRunner> GetTaskRunner() =0;
  virtual bool IsValid() =0;
  virtual CefRefPtr<CefBrowser> GetBrowser() =0;
  virtual CefRefPtr<CefFrame> GetFrame() =0;
  virtual CefRefPtr<CefV8Value> GetGlobal() =0;
  virtual bool Enter() =0;
  virtual bool Exit() =0;
  virtual bool IsSame(CefRefPtr<CefV8Context> that) =0;
  virtual bool Eval(const CefString& code,
                    CefRefPtr<CefV8Value>& retval,
                    CefRefPtr<CefV8Exception>& exception) =0;
};

typedef std::vector<CefRefPtr<CefV8Value> > CefV8ValueList;

// A native function's implementation (client).
class CefV8Handler : public virtual CefBase {
 public:
  virtual bool Execute(const CefString& name,
                       CefRefPtr<CefV8Value> object,
                       const CefV8ValueList& arguments,
                       CefRefPtr<CefV8Value>& retval,
                       CefString& exception) =0;
};

// Accessor of an object's properties (client).
class CefV8Accessor : public virtual CefBase {
 public:
  virtual bool Get(const CefString& name,
                   const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval,
                   CefString& exception) =0;
  virtual bool Set(const CefString& name,
                   const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value,
                   CefString& exception) =0;
};

class CefV8Exception : public virtual CefBase {
 public:
  virtual CefString GetMessage() =0;
  virtual CefString GetSourceLine() =0;
  virtual CefString GetScriptResourceName() =0;
  virtual int GetLineNumber() =0;
  virtual int GetStartPosition() =0;
  virtual int GetEndPosition() =0;
  virtual int GetStartColumn() =0;
  virtual int GetEndColumn() =0;
};

// A JavaScript value. Not modelled by cefsim (no factories).
class CefV8Value : public virtual CefBase {
 public:
  typedef cef_v8_accesscontrol_t AccessControl;
  typedef cef_v8_propertyattribute_t PropertyAttribute;

  virtual bool IsValid() =0;
  virtual bool IsUndefined() =0;
  virtual bool IsNull() =0;
  virtual bool IsBool() =0;
  virtual bool IsInt() =0;
  virtual bool IsUInt() =0;
  virtual bool IsDouble() =0;
  virtual bool IsDate() =0;
  virtual bool IsString() =0;
  virtual bool IsObject() =0;
  virtual bool IsArray() =0;
  virtual bool IsFunction() =0;
  virtual bool IsSame(CefRefPtr<CefV8Value> that) =0;
  virtual bool GetBoolValue() =0;
  virtual int32 GetIntValue() =0;
  virtual uint32 GetUIntValue() =0;
  virtual double GetDoubleValue() =0;
  virtual CefTime GetDateValue() =0;
  virtual CefString GetStringValue() =0;
  virtual bool IsUserCreated() =0;
  virtual bool HasException() =0;
  virtual CefRefPtr<CefV8Exception> GetException() =0;
  virtual bool ClearException() =0;
  virtual bool WillRethrowExceptions() =0;
  virtual bool SetRethrowExceptions(bool rethrow) =0;
  virtual bool HasValue(const CefString& key) =0;
  virtual bool HasValue(int index) =0;
  virtual bool DeleteValue(const CefString& key) =0;
  virtual bool DeleteValue(int index) =0;
  virtual CefRefPtr<CefV8Value> GetValue(const CefString& key) =0;
  virtual CefRefPtr<CefV8Value> GetValue(int index) =0;
  virtual bool SetValue(const CefString& key,
                        CefRefPtr<CefV8Value> value,
                        PropertyAttribute attribute) =0;
  virtual bool SetValue(int index, CefRefPtr<CefV8Value> value) =0;
  virtual bool SetValue(const CefString& key,
                        AccessControl settings,
                        PropertyAttribute attribute) =0;
  virtual bool GetKeys(std::vector<CefString>& keys) =0;
  virtual bool SetUserData(CefRefPtr<CefBase> user_data) =0;
  virtual CefRefPtr<CefBase> GetUserData() =0;
  virtual int GetExternallyAllocatedMemory() =0;
  virtual int AdjustExternallyAllocatedMemory(int change_in_bytes) =0;
  virtual int GetArrayLength() =0;
  virtual CefString GetFunctionName() =0;
  virtual CefRefPtr<CefV8Handler> GetFunctionHandler() =0;
  virtual CefRefPtr<CefV8Value> ExecuteFunction(
      CefRefPtr<CefV8Value> object,
      const CefV8ValueList& arguments) =0;
  virtual CefRefPtr<CefV8Value> ExecuteFunctionWithContext(
      CefRefPtr<CefV8Context> context,
      CefRefPtr<CefV8Value> object,
      const CefV8ValueList& arguments) =0;
};

class CefV8StackTrace : public virtual CefBase {
 public:
  virtual bool IsValid() =0;
  virtual int GetFrameCount() =0;
  virtual CefRefPtr<CefV8StackFrame> GetFrame(int index) =0;
};

class CefV8StackFrame : public virtual CefBase {
 public:
  virtual bool IsValid() =0;
  virtual CefString GetScriptName() =0;
  virtual CefString GetScriptNameOrSourceURL() =0;
  virtual CefString GetFunctionName() =0;
  virtual int GetLineNumber() =0;
  virtual int GetColumn() =0;
  virtual bool IsEval() =0;
  virtual bool IsConstructor() =0;
};

#endif  // CEF_INCLUDE_CEF_V8_H_
