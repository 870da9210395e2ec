#pragma once
// Two flags every ordinary grade sheet keeps for its grids.

namespace brumel {

struct EstadoHoja {
    // The sheet is loading: the first fill of each grid reads its grade
    // kinds and keeps its column widths; later fills only put them back.
    bool Cargando = false;
    // The grids show the chosen entry; while they are refilled their
    // handlers build no list and store nothing.
    bool RejillaLista = false;
};

} // namespace brumel
