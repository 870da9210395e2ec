#include "ProgramaPrueba.h"

#include "BdPublicacion.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"

using namespace brumel;
namespace ids = fixtures::ids;

class BdPublicacionTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        fixtures::createPublication(ruta("PUB1.mdb"), {});
    }
    plat::db::Connection& conNotas() { return denBrumel::instancia().conNotas(); }
};

TEST_F(BdPublicacionTest, OpensAPublicationWithTheProgramDatabasesProviderAndPassword)
{
    AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
    ASSERT_TRUE(conNotas().isOpen());
    const auto& programa = denBrumel::instancia().conPublicacion().fields();
    EXPECT_EQ(conNotas().fields().dataSource(), ruta("PUB1.mdb"));
    EXPECT_EQ(conNotas().fields().provider(), programa.provider());
    EXPECT_FALSE(conNotas().fields().password().isEmpty());
    EXPECT_EQ(conNotas().fields().password(), programa.password());
    EXPECT_EQ(conNotas().execute("SELECT COUNT(*) FROM Alumno").value(0).toInt(), 6);
}

TEST_F(BdPublicacionTest, AMissingPublicationIsNotCreated)
{
    EXPECT_THROW(AbrirPublicacion(conNotas(), ruta("NOHAY.mdb")), plat::db::DbError);
    EXPECT_FALSE(conNotas().isOpen());
    EXPECT_FALSE(QFile::exists(ruta("NOHAY.mdb")));
}

TEST_F(BdPublicacionTest, FindsTheTeacherAndTellsTheTutor)
{
    AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
    struct Caso {
        int usuario;
        int personal;
        int seccion;
        bool tutor;
    } casos[] = {
        {ids::usuarioTutora, ids::personalTutora, ids::seccion2EsoA, true},
        {ids::usuarioTutora, ids::personalTutora, ids::seccion2EsoB, false},
        {ids::usuarioProfesor, ids::personalProfesor, ids::seccion2EsoB, true},
        {ids::usuarioProfesor, ids::personalProfesor, ids::seccion1EsoA, false}, // a section without tutor
        {999, 0, ids::seccion2EsoA, false},                                   // no Personal row
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario * 100 + c.seccion);
        EXPECT_EQ(IDPersonalDeUsuario(conNotas(), c.usuario), c.personal);
        EXPECT_EQ(EsTutor(conNotas(), c.usuario, c.seccion), c.tutor);
    }
}

TEST(SiNo, ReadsYesNoColumns)
{
    EXPECT_TRUE(SiNo(-1));
    EXPECT_TRUE(SiNo(1));
    EXPECT_FALSE(SiNo(0));
    EXPECT_FALSE(SiNo(QVariant()));
}
