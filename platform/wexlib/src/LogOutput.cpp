/*
 * Forwards each call unchanged to the process-wide LogDispatch, which does the locking and holds
 * all the state.
 */
#include "LogOutput.h"

#include "LogDispatch.h"

void LogOutput::configure(const boost::filesystem::path& folder, bool toStderr)
{
    LogDispatch::instance().configure(folder, toStderr);
}

void LogOutput::configureFromEnvironment()
{
    LogDispatch::instance().configureFromEnvironment();
}

boost::filesystem::path LogOutput::currentFile()
{
    return LogDispatch::instance().currentFile();
}
