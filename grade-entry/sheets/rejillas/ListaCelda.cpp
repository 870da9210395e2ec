/*
 * Fills a column's drop-down from a list of grade options and reads back the data of the entry
 * chosen.
 */
#include "ListaCelda.h"

#include "modPrincipal.h"

#include "grid/GradeGrid.h"

namespace brumel {

void LlenarListaCelda(plat::grid::GradeGrid& rejilla, int columna, const std::vector<OpcionNota>& opciones)
{
    rejilla.comboClear(columna);
    for (const OpcionNota& o : opciones)
        rejilla.comboAddItem(columna, o.texto, o.idNota);
}

void OfrecerNotas(plat::grid::GradeGrid& rejilla, int columna, const std::vector<OpcionNota>& notas,
                  const QWidget& ventana)
{
    LlenarListaCelda(rejilla, columna, notas);
    // A width of 0 from AnchoCompletoNotas leaves the column's width as it was.
    if (MostrarAnchoCompleto) {
        if (const int ancho = AnchoCompletoNotas(ventana, notas); ancho != 0)
            rejilla.setColWidth(columna, ancho);
    }
}

int32_t NotaElegida(const plat::grid::GradeGrid& rejilla)
{
    const int indice = rejilla.comboListIndex();
    // Index -1 means no entry was chosen, read as grade code 0.
    return indice == -1 ? 0 : rejilla.comboItemData(indice);
}

} // namespace brumel
