// The address of a database server, with the user who connects.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::postgresql {

/// An address such as "postgresql://user:password@host:5432/database?sslmode=require", of which every part may be left
/// out: what it does not say the environment does, as to every client of PostgreSQL (PGHOST, PGPASSWORD, .pgpass).
class Address {
  public:
    /// Throws `std::runtime_error` with one line when it is none. That line does not quote it: it may hold a password,
    /// and where it is misspelt nobody knows which part of it is one.
    explicit Address(std::string_view url);

    /// As it was given, but without the password.
    [[nodiscard]] const std::string& name() const { return name_; }

    /// Keywords and values for the client library.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& parameters() const { return parameters_; }

  private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> parameters_;
};

}  // namespace host::postgresql
