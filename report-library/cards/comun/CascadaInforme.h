#pragma once
// The four lists that both card wizards run down, apart from the window:
// teaching type, course and section from the register of the user's
// publications, then the section's evaluations, whose choice connects
// conPublicacion to the file that holds the evaluation. Choosing an entry
// runs that list's handler at once, as the teacher's choice does, so one
// choice runs down the cascade. Each wizard gives the handlers their work.

#include "ConectarPublicacion.h"
#include "ListasUsuario.h"
#include "comun/ListaDatos.h"

namespace plat::db {
class Connection;
} // namespace plat::db

namespace informes {

class CascadaInforme {
public:
    // The teacher's choices.
    void ElegirTipo(int indice) { Elegir(tipos, indice); }
    void ElegirCurso(int indice) { Elegir(cursos, indice); }
    void ElegirSeccion(int indice) { Elegir(secciones, indice); }
    void ElegirEvaluacion(int indice) { Elegir(evaluaciones, indice); }

    // An evaluation is chosen and conPublicacion is open on its file.
    bool PublicacionElegida() const;

    ListaDatos tipos, cursos, secciones, evaluaciones;

protected:
    // Whether a list left with nothing chosen runs its handler: the cards'
    // handlers then empty the lists below it; the report by subject's would
    // have nothing to read.
    enum class SinEleccion { Atender, Ignorar };

    // conBrumel reads the register of the user's publications; conPublicacion
    // is pointed at the file of the evaluation chosen, with the settings of
    // conInformes.
    CascadaInforme(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, plat::db::Connection& conPublicacion,
                   const plat::db::Connection& conInformes, SinEleccion sinEleccion);
    virtual ~CascadaInforme() = default;
    CascadaInforme(const CascadaInforme&) = delete;
    CascadaInforme& operator=(const CascadaInforme&) = delete;

    // Chooses an entry of a list (-1: none) and runs the list's handler.
    void Elegir(ListaDatos& lista, int indice);

    virtual void TipoClick() = 0;
    virtual void CursoClick() = 0;
    virtual void SeccionClick() = 0;
    virtual void EvaluacionClick() = 0;
    // The handler of a list that a wizard keeps beyond the four.
    virtual void OtraListaClick(ListaDatos&) {}

    // The evaluations of the section chosen are read with the type, course
    // and section chosen (0 where there is none).
    FiltroEvaluaciones Filtro() const;
    // Connects conPublicacion to the file of the evaluation chosen.
    void ConectarEvaluacion();
    // Whether the section chosen follows up recovery grades, as the
    // publication connected says; false while none is.
    bool SeccionConSeguimiento() const;

    plat::db::Connection& m_conBrumel;
    const qint32 m_usuario;
    plat::db::Connection& m_conPublicacion;
    MapaEvaluaciones m_mapa;   // the publication file of each evaluation of the section

private:
    const plat::db::Connection& m_conInformes;
    const SinEleccion m_sinEleccion;
};

} // namespace informes
