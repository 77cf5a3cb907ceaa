// CefCommandLine: program, switches and arguments, parsed Chromium's way.
#ifndef CEFSIM_SRC_SIMCOMMANDLINE_H_
#define CEFSIM_SRC_SIMCOMMANDLINE_H_

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_command_line.h"
#include "SimLiveCounter.h"
#include "cefsim_export.h"

namespace cefsim {

class CEFSIM_EXPORT SimCommandLine : public CefCommandLine {
 public:
  // A new, empty, writable command line.
  SimCommandLine();

  // The calling process's command line (/proc/self/cmdline), writable.
  static CefRefPtr<SimCommandLine> FromCurrentProcess();

  // A read-only object over the same data (changes through |this| show).
  CefRefPtr<SimCommandLine> ReadOnlyView();

  // From now on IsValid() is false and every call returns defaults.
  void Detach();

  bool IsValid() OVERRIDE;
  bool IsReadOnly() OVERRIDE;
  CefRefPtr<CefCommandLine> Copy() OVERRIDE;
  void InitFromArgv(int argc, const char* const* argv) OVERRIDE;
  void InitFromString(const CefString& command_line) OVERRIDE;
  void Reset() OVERRIDE;
  void GetArgv(std::vector<CefString>& argv) OVERRIDE;
  CefString GetCommandLineString() OVERRIDE;
  CefString GetProgram() OVERRIDE;
  void SetProgram(const CefString& program) OVERRIDE;
  bool HasSwitches() OVERRIDE;
  bool HasSwitch(const CefString& name) OVERRIDE;
  CefString GetSwitchValue(const CefString& name) OVERRIDE;
  void GetSwitches(SwitchMap& switches) OVERRIDE;
  void AppendSwitch(const CefString& name) OVERRIDE;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) OVERRIDE;
  bool HasArguments() OVERRIDE;
  void GetArguments(ArgumentList& arguments) OVERRIDE;
  void AppendArgument(const CefString& argument) OVERRIDE;
  void PrependWrapper(const CefString& wrapper) OVERRIDE;

 private:
  struct Data {
    std::mutex mutex;
    std::string program;
    std::vector<std::string> prefix;  // wrapper words and the former program
    std::vector<std::pair<std::string, std::string>> switch_order;  // "--name", "-name", "/name"
    std::map<std::string, std::string> switches;                    // lower-case name -> value
    std::vector<std::string> arguments;
  };

  SimCommandLine(const std::shared_ptr<Data>& data, bool read_only);

  // Under data->mutex.
  static void ParseInto(Data& data, const std::vector<std::string>& argv, bool slash_prefix);
  // |name| as given, with or without its prefix; nothing is added when no
  // name follows the prefix.
  static void AddSwitch(Data& data, const std::string& name, const std::string& value, bool slash_prefix);
  static std::vector<std::string> ArgvOf(const Data& data);

  bool Writable(const char* what);

  std::shared_ptr<Data> data_;
  const bool read_only_;
  std::atomic<bool> valid_{true};
  SimLive<SimLiveKind::kCommandLine> live_;

  IMPLEMENT_REFCOUNTING(SimCommandLine);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMCOMMANDLINE_H_
