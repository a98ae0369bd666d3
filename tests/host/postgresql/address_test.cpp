// Addresses of servers, and what is said where there is none.

#include "host/postgresql/address.h"

#include "host/location/index_at.h"
#include "tests/host/indexed_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host::postgresql {
namespace {

TEST(ServerAddress, IsShownWithoutItsPassword) {
    for (const auto& [url, name] : std::vector<std::pair<std::string, std::string>>{
             {"postgresql://", "postgresql://"},
             {"postgres:///wiki?host=/run/pg", "postgres:///wiki?host=/run/pg"},
             {"postgresql://me@db:5432,other:5433/wiki", "postgresql://me@db:5432,other:5433/wiki"},
             {"postgresql://me:secret@db/wiki", "postgresql://me@db/wiki"},
             {"postgresql://me:sec%40ret:%2F@[::1]:5432/", "postgresql://me@[::1]:5432/"},
             {"postgresql://:secret@db", "postgresql://@db"},
             {"postgresql://db/wiki?password=secret", "postgresql://db/wiki"},
             {"postgresql://db?sslmode=prefer&password=secret&user=me&sslpassword=secret",
              "postgresql://db?sslmode=prefer&user=me"},
         }) {
        EXPECT_EQ(Address(url).name(), name);
    }
}

TEST(ServerAddress, IsNeverQuotedWhereItIsMisspelt) {
    for (const std::string& url : std::vector<std::string>{"postgresql://me:sec@ret@db/wiki",
                                                           "postgresql://me:sec/ret@db/wiki",
                                                           "postgresql://me:sec?ret@db/wiki",
                                                           "postgresql://me:secret/wiki",
                                                           "postgresql://me:100%secret@db/wiki",
                                                           "postgresql://db/wiki?pasword=secret",
                                                           "postgresql://db/wiki?passwor%64=secret",
                                                           "postgresql://me:secret@[::1/wiki",
                                                           "postgresql://db/?secret",
                                                           "Postgresql://me:secret@db/wiki",
                                                           "mysql://me:secret@db/wiki",
                                                           "host=db password=secret",
                                                           "password=secret host=a://b",
                                                           "postgresql:me:secret@db",
                                                           "postgres:/me:secret@db",
                                                           "POSTGRES:me:secret",
                                                           "me:secret@db/wiki",
                                                           "//me:secret@db/wiki",
                                                           "postgresql//me:secret@db",
                                                           "db?PASSWORD = secret"}) {
        try {
            index_at(url);
            FAIL() << url;
        } catch (const std::runtime_error& error) {
            const std::string said = error.what();
            EXPECT_EQ(said.find("ret"), std::string::npos) << said;
            EXPECT_NE(said.find("%40"), std::string::npos) << said;
        }
    }
}

class NoServer : public IndexedFolder {};

TEST_F(NoServer, IsSaidInOneLineWithoutThePassword) {
    const std::string server = "'postgresql://me:secret@/wiki?host=" + folder / "" + "'";
    for (const std::string command : {"init", "page a", "files", "find a", "stats", "serve", "import in.scip"}) {
        const Outcome outcome = run(std::string(command).append(" --index ").append(server));
        EXPECT_EQ(outcome.exit_code, 1) << command;
        EXPECT_TRUE(outcome.err.starts_with("wiki-scope: postgresql://me@/wiki?host=/")) << outcome.err;
        EXPECT_TRUE(outcome.err.ends_with("; check that the server runs, its address, and whether it may be reached "
                                          "from here\n"))
            << outcome.err;
        EXPECT_EQ(outcome.err.find("secret"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
    for (const std::string misplaced :
         {"init ", "page a --index x.db --repository ", "init --idnex=", "import --index x.db "}) {
        for (const std::string address : {"postgresql://me:sec/ret@db", "'postgresql://db?password=secret&user=me'"}) {
            const Outcome outcome = run(misplaced + address);
            EXPECT_NE(outcome.exit_code, 0);
            EXPECT_EQ(outcome.err.find("ret"), std::string::npos) << outcome.err;
        }
    }
    EXPECT_EQ(run("page a --index postgresql://x:y").exit_code, 1);
    EXPECT_EQ(run("page a --index index.db --repository x").exit_code, 2);
    EXPECT_EQ(run("init --index index.db").exit_code, 2);
}

}  // namespace
}  // namespace host::postgresql
