#include "PruebaBoletines.h"

#include "boletines/CondicionAlumnos.h"

#include "ConectarPublicacion.h"
#include "fixtures/Ids.h"

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using informes::boletines::AlumnosDeCondicion;
using informes::boletines::CondicionAlumnos;
using informes::boletines::ObtenerCondicionAlumnos;

class CondicionAlumnosTest : public PruebaBoletines {
protected:
    QStringList Listados(const CondicionAlumnos& c)
    {
        QStringList nombres;
        for (plat::db::Recordset rs = AlumnosDeCondicion(conPublicacion(), c); !rs.eof(); rs.moveNext())
            nombres << rs.value("Apellido_1").toString() + u' ' + rs.value("Nombre").toString();
        return nombres;
    }
};

// "Recuperación solo suspensos" ticked or clear, pupils who failed or not,
// a section chosen or not: the condition and the pupils the range lists show.
TEST_F(CondicionAlumnosTest, SelectsThePupilsOfTheSectionOrThoseWhoFailed)
{
    using T = CondicionAlumnos::Tipo;
    const std::optional<qint32> ninguna;
    const struct {
        const char* caso;
        bool soloSuspensos;
        std::optional<qint32> seccion, evaluacion;
        T tipo;
        QStringList listados;
    } casos[] = {
        {"clear, section", false, ids::seccion2EsoA, ids::evaluacion1, T::Seccion,
         {"Fernández Lucía", "Navarro Pablo", "O'Donnell Sean", "Sánchez Marta"}},
        // Sean failed four grades, one of them later recovered; Pablo an objective.
        {"ticked, failures", true, ids::seccion2EsoA, ids::evaluacion1, T::Lista, {"Navarro Pablo", "O'Donnell Sean"}},
        {"ticked, none failed", true, ids::seccion2EsoA, ids::evaluacion2, T::Ninguno, {}},
        {"ticked, no section", true, ninguna, ids::evaluacion1, T::Ninguno, {}},
        {"ticked, no evaluation", true, ids::seccion2EsoA, ninguna, T::Ninguno, {}},
        {"ticked, a failure of another section only", true, bp::primariaC, ids::evaluacion1, T::Ninguno, {}},
    };
    informes::ConectarPublicacion(publicacion);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const CondicionAlumnos condicion =
            ObtenerCondicionAlumnos(conPublicacion(), c.soloSuspensos, c.seccion, c.evaluacion);
        EXPECT_EQ(condicion.tipo, c.tipo);
        EXPECT_EQ(Listados(condicion), c.listados);
    }
    // Box clear and no section: every pupil of the publication.
    const CondicionAlumnos todos = ObtenerCondicionAlumnos(conPublicacion(), false, ninguna, ids::evaluacion1);
    EXPECT_EQ(todos.tipo, T::Todos);
    EXPECT_EQ(Listados(todos).size(), enPublicacion("SELECT COUNT(*) FROM Alumno").toInt());
}

} // namespace
