// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

// A login session of the test's own for the whole test program: a session bus started for it,
// its own configuration and data folders and the keyfile GSettings store in them, so nothing of
// the machine's session is read or changed. Set up before the first test.
struct TPrivateSession {
    std::string Root;
    std::string ConfigHome;
    std::string DataHome;
    std::string BusAddress;
};
const TPrivateSession& PrivateSession();

// Runs a command to its end; its standard output, with the last line end removed. A command that
// fails fails the test.
std::string RunCommand(const std::vector<std::string>& argv);

// A D-Bus mock on the private bus that owns `service` with one object at `path`, started and
// waited for; it ends with the test program.
void StartMock(const std::string& service, const std::string& path, const std::string& interface);
// Calls a method of the mock's own interface (org.freedesktop.DBus.Mock).
void MockControl(const std::string& service, const std::string& path, const char* method,
                 GVariant* parameters);

// One recorded call: its method name and its arguments.
struct TMockCall {
    std::string Method;
    std::vector<GVariant*> Arguments;  // owned by the test's list: see FreeCalls
};
std::vector<TMockCall> MockCalls(const std::string& service, const std::string& path);
void FreeCalls(std::vector<TMockCall>& calls);
