#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

// The process's one object of a type, held by a shared pointer.
// Types whose instance must be shared across shared objects (such as
// Framework::SignalManager2) declare an exported specialisation of getInstance
// beside their class; the generic form below gives one instance per shared
// object that instantiates it.
template <class T>
class SingletonT {
public:
    static boost::shared_ptr<T>& getInstance()
    {
        // Never destroyed, so it is still there while the process exits.
        static boost::shared_ptr<T>* instance = new boost::shared_ptr<T>(boost::make_shared<T>());
        return *instance;
    }
};
