#include "ModeloMenuLateral.h"

ModeloMenuLateral::ModeloMenuLateral(std::vector<NavItem> items, QSet<QString> gruposAbiertos)
    : _items(std::move(items)), _abiertos(std::move(gruposAbiertos))
{
    for (int i = 0; i < int(_items.size()); ++i) {
        const NavItem& item = _items[size_t(i)];
        if (item.grupo) {
            const bool primero = i == 0;
            const auto& anterior = primero ? std::optional<GrupoNav>() : _items[size_t(i - 1)].grupo;
            if (primero || !anterior || anterior->etiqueta != item.grupo->etiqueta)
                _filas.push_back({std::nullopt, item.grupo});
        }
        _filas.push_back({i, item.grupo});
    }
}

bool ModeloMenuLateral::visible(const Fila& fila) const
{
    if (fila.esCabecera() || !fila.grupo)
        return true;
    return _abiertos.contains(fila.grupo->etiqueta);
}

double ModeloMenuLateral::alto(const Fila& fila)
{
    return (!fila.esCabecera() && fila.grupo) ? altoFilaGrupo : altoFila;
}

std::vector<ModeloMenuLateral::Fila> ModeloMenuLateral::filasVisibles() const
{
    std::vector<Fila> visibles;
    for (const Fila& f : _filas) {
        if (visible(f))
            visibles.push_back(f);
    }
    return visibles;
}

std::vector<ModeloMenuLateral::Huecos> ModeloMenuLateral::huecos() const
{
    const std::vector<Fila> visibles = filasVisibles();
    std::vector<Huecos> resultado(visibles.size());
    for (size_t i = 0; i < visibles.size(); ++i) {
        const Fila& f = visibles[i];
        if (f.esCabecera() && f.grupo && _abiertos.contains(f.grupo->etiqueta))
            resultado[i].arriba = huecoGrupo;
        if (!f.esCabecera() && f.grupo) {
            const bool ultima = i + 1 == visibles.size();
            const bool otroGrupo =
                !ultima && (!visibles[i + 1].grupo || visibles[i + 1].grupo->etiqueta != f.grupo->etiqueta ||
                            visibles[i + 1].esCabecera());
            if (ultima || otroGrupo)
                resultado[i].abajo = huecoGrupo;
        }
    }
    return resultado;
}

bool ModeloMenuLateral::esFilaDe(const Fila& fila, int indice) const
{
    if (fila.indice)
        return *fila.indice == indice;
    if (indice < 0 || indice >= int(_items.size()) || !fila.grupo)
        return false;
    const auto& grupo = _items[size_t(indice)].grupo;
    return grupo && grupo->etiqueta == fila.grupo->etiqueta && !_abiertos.contains(grupo->etiqueta);
}

double ModeloMenuLateral::indicadorArriba(int indice) const
{
    const std::vector<Fila> visibles = filasVisibles();
    const std::vector<Huecos> h = huecos();
    double arriba = rellenoLista;
    for (size_t i = 0; i < visibles.size(); ++i) {
        arriba += h[i].arriba;
        if (esFilaDe(visibles[i], indice))
            return arriba;
        arriba += alto(visibles[i]) + espacioBajoFila + h[i].abajo;
    }
    return arriba;
}

double ModeloMenuLateral::indicadorAlto(int indice) const
{
    for (const Fila& f : filasVisibles()) {
        if (esFilaDe(f, indice))
            return alto(f);
    }
    return altoFila;
}

double ModeloMenuLateral::altoTotal() const
{
    const std::vector<Fila> visibles = filasVisibles();
    const std::vector<Huecos> h = huecos();
    double total = rellenoLista;
    for (size_t i = 0; i < visibles.size(); ++i)
        total += h[i].arriba + alto(visibles[i]) + espacioBajoFila + h[i].abajo;
    return total + rellenoLista;
}

std::optional<double> ModeloMenuLateral::arribaDeFila(int posicionFila) const
{
    if (posicionFila < 0 || posicionFila >= int(_filas.size()) || !visible(_filas[size_t(posicionFila)]))
        return std::nullopt;
    const std::vector<Huecos> h = huecos();
    double arriba = rellenoLista;
    size_t v = 0;
    for (int i = 0; i < int(_filas.size()); ++i) {
        if (!visible(_filas[size_t(i)]))
            continue;
        if (i == posicionFila)
            return arriba + h[v].arriba;
        arriba += h[v].arriba + alto(_filas[size_t(i)]) + espacioBajoFila + h[v].abajo;
        ++v;
    }
    return std::nullopt;
}

std::optional<int> ModeloMenuLateral::pasoRueda(int actual, double deltaVertical) const
{
    const int direccion = deltaVertical > 0 ? 1 : -1;
    int candidato = actual + direccion;
    auto enGrupoCerrado = [this](int i) {
        const auto& grupo = _items[size_t(i)].grupo;
        return grupo && !_abiertos.contains(grupo->etiqueta);
    };
    while (candidato >= 0 && candidato < int(_items.size()) && enGrupoCerrado(candidato))
        candidato += direccion;
    if (candidato < 0 || candidato >= int(_items.size()))
        return std::nullopt;
    return candidato;
}

std::vector<int> ModeloMenuLateral::pestanasDeGrupo(const QString& grupo) const
{
    std::vector<int> lista;
    for (int i = 0; i < int(_items.size()); ++i) {
        if (_items[size_t(i)].grupo && _items[size_t(i)].grupo->etiqueta == grupo)
            lista.push_back(i);
    }
    return lista;
}
