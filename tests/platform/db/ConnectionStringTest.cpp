/*
 * Tests how ConnectionString reads text made of key=value pairs separated by semicolons. It checks
 * that keys keep the order they were first seen, that dataSource() and password() are read from
 * those fields, and that toString() writes every field back as key=value with a closing semicolon.
 * Each parse case also re-parses its own output to show that writing is stable. Further tests
 * cover setValue edits and paths that must survive a write and a re-read.
 */
#include "DbTestSupport.h"

namespace plat::db::test {
namespace {

// One parse case. It holds the input text and what the parse must give: the keys in order, the
// data source, the password and the text written back.
struct ParseCase {
    const char* name;
    QString text;
    QStringList keys;
    QString dataSource;
    QString password;
    QString written;   // toString() of the parsed fields
};

// Lets GoogleTest print a failing case by its name instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ConnectionStringParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringParse, ReadsFieldsInOrderAndWritesThemBack)
{
    const ParseCase& c = GetParam();
    const ConnectionString fields(c.text);
    EXPECT_EQ(fields.keys(), c.keys);
    EXPECT_EQ(fields.dataSource(), c.dataSource);
    EXPECT_EQ(fields.password(), c.password);
    EXPECT_EQ(fields.toString(), c.written);
    // Parsing the written text again must give the same text, so toString() output is a fixed
    // point of the parser.
    EXPECT_EQ(ConnectionString(fields.toString()).toString(), c.written);
}

// Cases show the rules. When both password keys are present, password() comes from the
// database-password key. Keys and values are trimmed, key spelling is kept, and empty segments are
// dropped. A double-quoted value keeps its semicolon and is written back quoted. A doubled single
// quote inside single quotes is undone and written bare. A key repeated in another case keeps its
// first spelling and place but takes the last value. The last lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParse,
    ::testing::Values(
        ParseCase{"JetPassword", JetString,
                  {"Provider", "Data Source", "Persist Security Info", "Jet OLEDB:Database Password"},
                  "C:\\x.mdb", "zq7315kep", JetString},
        ParseCase{"PlainPassword",
                  "Provider=Microsoft.Jet.OLEDB.4.0;Password=zq7315kep;Data Source=/d/notas.mdb;"
                  "Persist Security Info=True;",
                  {"Provider", "Password", "Data Source", "Persist Security Info"},
                  "/d/notas.mdb", "zq7315kep",
                  "Provider=Microsoft.Jet.OLEDB.4.0;Password=zq7315kep;Data Source=/d/notas.mdb;"
                  "Persist Security Info=True;"},
        ParseCase{"JetPasswordWinsOverPassword",
                  "Password=a;Jet OLEDB:Database Password=b", {"Password", "Jet OLEDB:Database Password"},
                  "", "b", "Password=a;Jet OLEDB:Database Password=b;"},
        ParseCase{"SpacesCaseAndNoFinalSemicolon",
                  " provider = X ;; data source = /tmp/a b.mdb ", {"provider", "data source"},
                  "/tmp/a b.mdb", "", "provider=X;data source=/tmp/a b.mdb;"},
        ParseCase{"QuotedValues",
                  "Data Source=\"/tmp/a;b.mdb\";Password='it''s'", {"Data Source", "Password"},
                  "/tmp/a;b.mdb", "it's", "Data Source=\"/tmp/a;b.mdb\";Password=it's;"},
        ParseCase{"RepeatedKeyKeepsFirstPlaceAndLastValue",
                  "Data Source=/a.mdb;Provider=P;DATA SOURCE=/b.mdb;", {"Data Source", "Provider"},
                  "/b.mdb", "", "Data Source=/b.mdb;Provider=P;"},
        ParseCase{"Empty", "", {}, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionString, SetValueChangesOneFieldInPlaceOrAppends)
{
    ConnectionString fields(JetString);
    // The key differs only in case from the existing Data Source, so the value is replaced in
    // place and the original spelling stays; Mode is new and goes last.
    fields.setValue("DATA SOURCE", "/home/ana/Brumel.mdb");
    fields.setValue("Mode", "Share Deny None");
    EXPECT_EQ(fields.toString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/ana/Brumel.mdb;"
              "Persist Security Info=False;Jet OLEDB:Database Password=zq7315kep;Mode=Share Deny None;");
    EXPECT_TRUE(fields.contains("mode"));
    EXPECT_FALSE(fields.contains("User ID"));
}

TEST(ConnectionString, AwkwardPathsSurviveARoundTrip)
{
    // Each path holds a separator, quotes or a leading space, so toString() must quote it for the
    // re-read to give back exactly the same path.
    for (const QString& path : {QString("/tmp/a;b.mdb"), QString("/tmp/\"q\";'s'.mdb"),
                               QString(" /tmp/lead.mdb"), QString("/tmp/O'Brien.mdb")}) {
        ConnectionString fields(JetString);
        fields.setValue("Data Source", path);
        const ConnectionString reread(fields.toString());
        EXPECT_EQ(reread.dataSource(), path) << fields.toString().toStdString();
        // The password field must come through untouched, so quoting one value does not disturb
        // its neighbours.
        EXPECT_EQ(reread.password(), "zq7315kep");
    }
}

} // namespace
} // namespace plat::db::test
