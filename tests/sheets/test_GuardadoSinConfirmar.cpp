// "&Aceptar" on a sheet of each kind, by pupil, by subject, final and
// pending, whose commit SQLite reports failed. Found in the publication
// (only the sync of its folder failed), the save is done: a warning names
// the file the disk did not confirm, once, and the sheet closes as saved.
// Not found (the sync of the publication itself failed), the save failed,
// as before: the sheet stays open with the teacher's edit, and nothing is
// written.

#include "DiscoQueFalla.h"
#include "ManejoRejilla.h"
#include "PruebaHojaTutora.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"
#include "frmNotaManualpte.h"
#include "frmNotaMateria.h"
#include "frmPublicaciones.h"

#include "system/files/SystemError.h"

#include <cerrno>

using namespace brumel;
using recorrido::crear;
using Fallo = pruebas::DiscoQueFalla::Fallo;

namespace {

const QString Lucia = "1   Fernández Gil, Lucía";
const QString Sean = "2   O'Donnell Ruiz, Sean";

class GuardadoSinConfirmarTest : public PruebaHojaTutora {
protected:
    // The grade a query reads from the publication, through a connection of
    // its own, as a new start of the program reads it.
    QVariant guardada(const QString& consulta, const QVariantList& valores) const
    {
        plat::db::Connection leida(conNotas().connectionString());
        leida.open();
        plat::db::Recordset rs = leida.execute(consulta, valores);
        return rs.recordCount() > 0 ? rs.value(0) : QVariant();
    }

    pruebas::DiscoQueFalla disco;
};

TEST_F(GuardadoSinConfirmarTest, ASaveWhoseCommitIsInThePublicationIsDoneAndSaysOnceTheDiskDidNotConfirmIt)
{
    using namespace ids;
    const QString acta = "SELECT CodNota FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?";
    const QString nota = "SELECT CodNota FROM Evaluacion WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?";
    const QString pendiente = "SELECT CodNota FROM EvaluacionPte WHERE CodAlumnoPte_MatDet=? AND CodNumEvaluacion=?";
    const struct {
        const char* nombre;
        recorrido::CrearHoja crear;
        int evaluacion;
        QString entrada;   // the pupil or subject shown
        QString fila;      // the row whose grade is changed
        QString grado;     // the grade chosen
        QString consulta;  // the grade stored
        QVariantList valores;
        int antes, despues;
    } hojas[] = {
        {"by pupil", crear<frmNotaManual>, evaluacion1, Lucia, "Matemáticas", "NT", nota,
         {alumnoMateria(alumnaLucia, slotMatematicas), evaluacion1}, bien, notable},
        {"by subject", crear<frmNotaMateria>, evaluacion1, "Matemáticas", Lucia, "NT", nota,
         {alumnoMateria(alumnaLucia, slotMatematicas), evaluacion1}, bien, notable},
        {"final by pupil", crear<frmNotaManualFinal>, evaluacionFinal, Lucia, "Matemáticas", "SU", acta,
         {alumnoMateria(alumnaLucia, slotMatematicas), evaluacionFinal}, 0, suficiente},
        {"pending by pupil", crear<frmNotaManualpte>, evaluacion1, Sean, "Matemáticas (1º ESO)", "NT", pendiente,
         {pendienteSean, evaluacion1}, insuficiente, notable},
    };
    for (const auto& h : hojas)
        for (const bool enElArchivo : {true, false}) {
            SCOPED_TRACE(testing::Message() << h.nombre << (enElArchivo ? ", past the commit point" : ", before it"));
            script.messages.clear();
            frmPublicaciones publicaciones;
            plat::grid::GradeGrid* notas = abrir(h.crear, h.evaluacion, [] {}, h.entrada);
            ASSERT_NE(notas, nullptr);
            ASSERT_EQ(guardada(h.consulta, h.valores).toInt(), h.antes);
            rejilla::elegir(notas, int(rejilla::columna(notas, 0).indexOf(h.fila)) + 1, 1, h.grado);

            const int disparados = disco.Disparados();
            disco.Armar(enElArchivo ? Fallo::CarpetaTrasElCommit : Fallo::ArchivoAntesDelCommit, publicacion());
            hoja->findChild<QAbstractButton*>("cmdAceptar")->click();
            EXPECT_EQ(disco.Disparados() - disparados, 1);

            ASSERT_EQ(script.messages.size(), 1u);
            if (enElArchivo) {
                EXPECT_EQ(script.messages[0].text, plat::sys::unconfirmedError(publicacion(), EIO).message);
                EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Exclamation));
                EXPECT_EQ(hoja->result(), QDialog::Accepted);
                EXPECT_FALSE(hoja->isVisible());
                EXPECT_TRUE(publicaciones.Modificado());
                EXPECT_EQ(guardada(h.consulta, h.valores).toInt(), h.despues);
            } else {
                EXPECT_EQ(script.messages[0].text,
                          "Error 1034: No se ha podido leer o escribir en el disco la base de datos '" + publicacion()
                              + "'.");
                EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
                EXPECT_TRUE(hoja->isVisible());
                EXPECT_TRUE(hoja->isEnabled());
                EXPECT_FALSE(publicaciones.Modificado());
                EXPECT_EQ(notas->textMatrix(int(rejilla::columna(notas, 0).indexOf(h.fila)) + 1, 1), h.grado)
                    << "the edit is kept";
                EXPECT_EQ(guardada(h.consulta, h.valores).toInt(), h.antes);
            }
        }
}

} // namespace
