#include "DbTestSupport.h"

namespace plat::db::test {
namespace {

class DataEnvironmentTest : public TempFolderTest {};

TEST_F(DataEnvironmentTest, HoldsNamedConnectionsCreatedClosed)
{
    DataEnvironment env;
    const QString notas = "Provider=Microsoft.Jet.OLEDB.4.0;Password=zq7315kep;Data Source=/d/n.mdb;";
    Connection* publicacion = env.addConnection("conPublicacion", JetString);
    Connection* conNotas = env.addConnection("conNotas", notas);

    EXPECT_EQ(env.connectionNames(), (QStringList{"conPublicacion", "conNotas"}));
    EXPECT_EQ(env.connection("CONNOTAS"), conNotas);
    EXPECT_EQ(env.connection("conOtra"), nullptr);
    EXPECT_EQ(publicacion->parent(), &env);
    EXPECT_EQ(publicacion->connectionString(), JetString);
    EXPECT_EQ(conNotas->connectionString(), notas);
    EXPECT_EQ(publicacion->state(), Connection::StateClosed);
    EXPECT_THROW(env.addConnection("conpublicacion", JetString), std::invalid_argument);

    makeDatabase("Brumel.mdb")->close();
    publicacion->setDataSource(path("Brumel.mdb"));
    publicacion->open();
    env.closeAll();
    EXPECT_FALSE(publicacion->isOpen());

    delete conNotas;
    EXPECT_EQ(env.connectionNames(), QStringList{"conPublicacion"});
    EXPECT_EQ(env.connection("conNotas"), nullptr);
}

} // namespace
} // namespace plat::db::test
