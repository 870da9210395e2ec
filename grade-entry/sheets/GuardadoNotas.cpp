/*
 * Writes every loaded pupil of a grade sheet back to the publication inside one transaction: the
 * pupil's evaluation row, then each value, subject and objective row, each matched by evaluation
 * and subject-row key. In ordinary entry a graded row also gets Evaluado=-1 and a recovery state
 * derived from its pass or fail and the stored state. In recovery entry only the recovery columns
 * are written, with state 3 once a recovery grade exists. Failed objectives may be handed to
 * AcumulacionObjetivos to be carried, when the section accumulates them.
 */
#include "GuardadoNotas.h"

#include "AcumulacionObjetivos.h"
#include "BdPublicacion.h"
#include "GuardaTransaccion.h"

#include "db/Database.h"

namespace brumel {

namespace {

const QString DondeFila = QStringLiteral(" WHERE CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?");
// The five columns here and in ListaG must stay in the order ValoresR and ValoresG bind them.
const QString ListaR = QStringLiteral(
    "CodNotaR=?,CodNotaActitudR=?, CodNotaObservacionR=?,CodNotaConceptoR=?,CodNotaProcedimientoR=?");
const QString ListaG = QStringLiteral(
    "CodNota=?,CodNotaActitud=?, CodNotaObservacion=?,CodNotaConcepto=?,CodNotaProcedimiento=?");

QVariantList ValoresR(const CodigosNota& n) { return {n.NotaR, n.ActitudR, n.ObservacionR, n.ConceptoR, n.ProcedimientoR}; }
QVariantList ValoresG(const CodigosNota& n) { return {n.Nota, n.Actitud, n.Observacion, n.Concepto, n.Procedimiento}; }

// What the state table writes for a graded item in ordinary entry.
QString CambioEstado(bool aprueba, std::optional<int> estado)
{
    // Passing moves any stored state except 0 to 1 (none, 1, 2 or 3 become 1); e.g. a stored 2
    // that now passes becomes 1, while a stored 0 is left alone.
    if (aprueba)
        return estado == 0 ? QString() : QStringLiteral("Recuperacion=1,");
    // Not passing, which includes an unknown Aprobado, sets 2 only over no state or 1; states 0, 2
    // and 3 stay as stored.
    return !estado || *estado == 1 ? QStringLiteral("Recuperacion=2,") : QString();
}

} // namespace

void GuardadoNotas::Guardar(const Coleccion<cAlumno>& alumnos)
{
    // Confirmar runs only after every row is written; an exception thrown by any write skips it.
    GuardaTransaccion transaccion(m_conexion);
    AcumulacionObjetivos acumulacion(m_conexion, m_eleccion.IDSeccion, m_eleccion.IDEvaluacion);
    for (const cAlumno& alumno : alumnos) {
        EscribirAlumno(alumno);
        for (const cValor& valor : alumno.Valores())
            EscribirValor(valor);
        for (const cMateria& materia : alumno.Materias()) {
            // A Fct subject has no grade row of its own to write, but its objectives are still
            // written.
            if (!materia.Fct)
                EscribirMateria(materia);
            for (const cObjetivo& objetivo : materia.Objetivos())
                EscribirObjetivo(alumno, materia, objetivo, acumulacion);
        }
    }
    transaccion.Confirmar();
}

void GuardadoNotas::EscribirAlumno(const cAlumno& alumno)
{
    m_conexion.execute(QStringLiteral("UPDATE Alumno_NumEvaluacion SET Ausencias=? ,Retrasos=? ,CodNotaObservacion=? "
                                      "WHERE CodAlumno=? AND CodNumEvaluacion=?"),
                       {alumno.Ausencias, alumno.Retrasos, alumno.Observacion, alumno.IDAlumno, m_eleccion.IDEvaluacion});
}

void GuardadoNotas::EscribirValor(const cValor& valor)
{
    const int clave = valor.Alumno_MateriaDetalles;
    if (m_eleccion.ModoRecuperacion) {
        // Only NotaR and ActitudR are written for a value; a value's other recovery columns are
        // never touched here.
        const QString estado = valor.NotaR > 0 ? QStringLiteral("Recuperacion=3,") : QString();
        m_conexion.execute(QStringLiteral("UPDATE Evaluacion SET ") + estado
                               + QStringLiteral("CodNotaR=?,CodNotaActitudR=?") + DondeFila,
                           {valor.NotaR, valor.ActitudR, m_eleccion.IDEvaluacion, clave});
        return;
    }
    QString prefijo;
    // An ungraded value keeps its stored state and Evaluado, and only its grades are written.
    if (valor.Nota > 0) {
        const bool aprueba = Calificacion(valor.Nota) == Aprobacion::Aprueba;
        prefijo = CambioEstado(aprueba, EstadoGuardado(clave)) + QStringLiteral("Evaluado=-1,");
    }
    // The recovery grades stay as stored, as a subject's do: an ordinary
    // save after a recovery session must not erase them.
    m_conexion.execute(QStringLiteral("UPDATE Evaluacion SET ") + prefijo + QStringLiteral("CodNota=?,CodNotaActitud=?")
                           + DondeFila,
                       {valor.Nota, valor.Actitud, m_eleccion.IDEvaluacion, clave});
}

void GuardadoNotas::EscribirMateria(const cMateria& materia)
{
    const int clave = materia.Alumno_MateriaDetalles;
    if (m_eleccion.ModoRecuperacion) {
        EscribirRecuperacion(materia, clave);
        return;
    }
    // A subject without grade writes its five ordinary grades with no state change and no
    // Evaluado.
    if (materia.Nota > 0) {
        const bool aprueba = Calificacion(materia.Nota) == Aprobacion::Aprueba;
        EscribirNotas(materia, clave, aprueba, EstadoGuardado(clave));
    } else {
        m_conexion.execute(QStringLiteral("UPDATE Evaluacion SET ") + ListaG + DondeFila,
                           ValoresG(materia) + QVariantList{m_eleccion.IDEvaluacion, clave});
    }
}

void GuardadoNotas::EscribirNotas(const CodigosNota& notas, int clave, bool aprueba, std::optional<int> estado)
{
    m_conexion.execute(QStringLiteral("UPDATE Evaluacion SET ") + CambioEstado(aprueba, estado)
                           + QStringLiteral("Evaluado=-1,") + ListaG + DondeFila,
                       ValoresG(notas) + QVariantList{m_eleccion.IDEvaluacion, clave});
}

void GuardadoNotas::EscribirRecuperacion(const CodigosNota& notas, int clave)
{
    const QString estado = notas.NotaR > 0 ? QStringLiteral("Recuperacion=3,") : QString();
    m_conexion.execute(QStringLiteral("UPDATE Evaluacion SET ") + estado + ListaR + DondeFila,
                       ValoresR(notas) + QVariantList{m_eleccion.IDEvaluacion, clave});
}

// The objective's row takes the state its subject's grade gives it; the
// carrying test looks at the objective's own grades.
void GuardadoNotas::EscribirObjetivo(const cAlumno& alumno, const cMateria& materia, const cObjetivo& objetivo,
                                     AcumulacionObjetivos& acumulacion)
{
    const int clave = objetivo.Alumno_MateriaDetalles;
    const auto acumular = [&] { acumulacion.Acumular(alumno.IDAlumno, materia.IDMateria, objetivo.IDObjetivo); };

    if (m_eleccion.ModoRecuperacion) {
        // Accumulate() is asked only after NotaR > 0, so the section is queried only for
        // objectives with a recovery grade.
        EscribirRecuperacion(objetivo, clave);
        // A subject without grade counts as not passing; an objective whose
        // recovery grade passes is no longer failed. As in ordinary entry, an
        // empty Aprobado of the recovery grade neither passes nor fails.
        if (objetivo.NotaR > 0 && Acumula()
            && !(materia.Nota > 0 && Calificacion(materia.Nota) == Aprobacion::Aprueba)
            && Calificacion(objetivo.NotaR) == Aprobacion::Suspende)
            acumular();
        return;
    }
    if (objetivo.Nota <= 0) {
        m_conexion.execute(QStringLiteral("UPDATE Evaluacion SET ") + ListaG + DondeFila,
                           ValoresG(objetivo) + QVariantList{m_eleccion.IDEvaluacion, clave});
        return;
    }

    const bool materiaCalificada = materia.Nota > 0;
    const bool materiaAprueba = materiaCalificada && Calificacion(materia.Nota) == Aprobacion::Aprueba;
    // The state is read before EscribirNotas changes it, so llevar below sees the state this save
    // started from.
    const std::optional<int> estado = EstadoGuardado(clave);
    EscribirNotas(objetivo, clave, materiaAprueba, estado);
    // Under a passing subject an objective is never carried.
    if (materiaAprueba)
        return;

    // A recovery grade already given decides; without one, the objective's
    // own grade must fail and its row have no recovery behind it. An empty
    // Aprobado neither passes nor fails here.
    bool llevar = false;
    if (materiaCalificada) {
        if (Calificacion(objetivo.Nota) != Aprobacion::Suspende || !Acumula())
            return;
        // The ordinary save writes no recovery columns, so this is the recovery grade stored by an
        // earlier recovery session.
        const int notaR = NotaRGuardada(clave);
        // Without recovery grade, only a row whose state was 0 before this save is carried; a
        // stored 1 is turned into 2 above and not carried.
        llevar = notaR > 0 ? Calificacion(notaR) == Aprobacion::Suspende : estado == 0;
    } else {
        if (!Acumula())
            return;
        const int notaR = NotaRGuardada(clave);
        if (notaR > 0)
            llevar = Calificacion(notaR) == Aprobacion::Suspende;
        else
            llevar = Calificacion(objetivo.Nota) == Aprobacion::Suspende && EstadoGuardado(clave) == 0;
    }
    if (llevar)
        acumular();
}

GuardadoNotas::Aprobacion GuardadoNotas::Calificacion(int32_t idNota)
{
    plat::db::Recordset rs = m_conexion.execute(QStringLiteral("SELECT Aprobado FROM Nota WHERE IDNota=?"), {idNota});
    // A missing Nota row and a null Aprobado both give Desconocida, which every caller treats as
    // not passing and not failing.
    if (rs.recordCount() == 0 || rs.value(QStringLiteral("Aprobado")).isNull())
        return Aprobacion::Desconocida;
    return SiNo(rs.value(QStringLiteral("Aprobado"))) ? Aprobacion::Aprueba : Aprobacion::Suspende;
}

std::optional<int> GuardadoNotas::EstadoGuardado(int clave)
{
    plat::db::Recordset rs = m_conexion.execute(QStringLiteral("SELECT Recuperacion FROM Evaluacion") + DondeFila,
                                                {m_eleccion.IDEvaluacion, clave});
    // A missing row and a null state both give no state, which CambioEstado treats like state 1.
    if (rs.recordCount() == 0 || rs.value(QStringLiteral("Recuperacion")).isNull())
        return std::nullopt;
    return rs.value(QStringLiteral("Recuperacion")).toInt();
}

int GuardadoNotas::NotaRGuardada(int clave)
{
    plat::db::Recordset rs =
        m_conexion.execute(QStringLiteral("SELECT CodNotaR FROM Evaluacion") + DondeFila, {m_eleccion.IDEvaluacion, clave});
    // A missing row gives 0, the same as no recovery grade.
    return rs.recordCount() > 0 ? rs.value(QStringLiteral("CodNotaR")).toInt() : 0;
}

bool GuardadoNotas::Acumula()
{
    // Read once per save object and cached, false included; a section missing from the publication
    // counts as not accumulating.
    if (!m_acumula) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT AcumularObjetivos FROM Seccion WHERE IDSeccion=?"), {m_eleccion.IDSeccion});
        m_acumula = rs.recordCount() > 0 && SiNo(rs.value(QStringLiteral("AcumularObjetivos")));
    }
    return *m_acumula;
}

} // namespace brumel
