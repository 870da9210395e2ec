#include "CargaFinal.h"
#include "ValoresLeidos.h"

#include "BdPublicacion.h"
#include "NotasPermitidas.h"

#include "db/Database.h"

#include <memory>
#include <vector>

namespace brumel {

CursoFinal LeerCursoFinal(plat::db::Connection& conexion, int idCurso)
{
    plat::db::Recordset rs =
        conexion.execute(QStringLiteral("SELECT IDCurso, Promocion, RE_AC FROM Curso WHERE IDCurso=?"), {idCurso});
    CursoFinal curso;
    curso.promocion = ModoPromocionDe(rs.int32(QStringLiteral("Promocion")));
    curso.medidas = SiNoLeido(rs, QStringLiteral("RE_AC"));
    return curso;
}

void CargaFinal::CargarNotas(Coleccion<cAlumno>& alumnos, const ReglasPromocion& reglas)
{
    std::vector<int> ids;
    for (const cAlumno& alumno : alumnos)
        ids.push_back(alumno.IDAlumno);
    SeleccionFilas seleccion;
    seleccion.profesor = m_esTutor ? 0 : m_eleccion.IDPersonalUsuario;
    // A teacher the publication does not know grades nothing.
    const bool conMaterias = m_esTutor || m_eleccion.IDPersonalUsuario > 0;
    LectorFilasPublicacion lector(m_conexion, FilasFinales, m_eleccion.IDEvaluacion, ids, seleccion);

    std::vector<int> fuera;
    for (cAlumno& alumno : alumnos) {
        const FilaLeida* fila = lector.FilaAlumno(alumno.IDAlumno);
        if (!fila) {
            fuera.push_back(alumno.IDAlumno);
            continue;
        }
        alumno.Observacion = fila->Entero(u"CodNotaObservacion");
        alumno.Promocion = reglas.AlCargar(DecisionDe(fila->EnteroEntre(u"Promocion", 0, 2)));
        if (!conMaterias)
            continue;
        for (const FilaMateria& materia : lector.Filas(alumno.IDAlumno))
            lector.Omitible([&] { CargarMateria(lector, alumno, materia); });
    }
    for (int id : fuera)
        alumnos.quitar(id);
    m_danadas = lector.Danadas();
}

void CargaFinal::CargarMateria(LectorFilasPublicacion& lector, cAlumno& alumno, const FilaMateria& fila) const
{
    if (fila.especie == int(EspecieMateria::Valor))
        return;

    auto materia = std::make_unique<cMateria>();
    materia->Alumno_MateriaDetalles = fila.clave;
    materia->MateriaExterna = false;
    materia->Estado = cConstCol::NoModificado;

    if (fila.especie == int(EspecieMateria::Materia)) {
        // A subject taken in another section is graded there.
        if (!lector.EnSeccion(fila.idMateriaDetalles, m_eleccion.IDSeccion)) {
            materia->MateriaExterna = true;
        } else {
            LeerActa(*materia, lector.Notas(fila.clave));
            lector.LeerDetalles(*materia, fila);
            materia->Fct = false;
        }
    } else {
        // Other kinds are graded with the grades of the final kind.
        lector.LeerDetalles(*materia, fila);
        materia->Fct = true;
        LeerActa(*materia, lector.Notas(fila.clave));
        materia->Evaluado = false;
    }

    // An exceptional grade keeps the subject from being edited.
    lector.LeerNotaExcepcional(*materia, fila);

    if (!materia->MateriaExterna) {
        const int clave = materia->IDMateria;
        lector.Agregar(alumno.Materias(), clave, std::move(materia));
    }
}

// The final grades of the subject's row in the evaluation. The support
// measure is read for every kind of subject, so that a save writes back
// the measure it found. A subject without that row keeps grades 0 and is
// marked SinFila.
void CargaFinal::LeerActa(cMateria& materia, const FilaLeida* acta) const
{
    materia.SinFila = !acta;
    if (!acta)
        return;
    materia.REACDIV = acta->Byte(u"RE_AC_DIV");
    materia.Evaluado = acta->SiNo(u"Evaluado");
    materia.Nota = acta->Entero(u"CodNota");
    materia.Observacion = acta->Entero(u"CodNotaObservacion");
    materia.Recuperacion = false;
}

} // namespace brumel
