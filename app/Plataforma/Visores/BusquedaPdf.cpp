/*
 * Wraps Qt's PDF search model and keeps a current index over a list that can grow during the
 * search. Reads clamp the index to the present total; without a document the model stays null and
 * the total is 0.
 */
#include "Plataforma/Visores/BusquedaPdf.h"

#include <QPdfDocument>
#include <QPdfSearchModel>

BusquedaPdf::BusquedaPdf(QPdfDocument* documento, const QString& texto, QObject* padre) : QObject(padre)
{
    if (documento == nullptr)
        return;
    _modelo = new QPdfSearchModel(this);
    _modelo->setDocument(documento);
    _modelo->setSearchString(texto);
    // Solo lo que llega después de empezar: el vaciado que hace el modelo al recibir el texto no cuenta.
    connect(_modelo, &QPdfSearchModel::rowsInserted, this, &BusquedaPdf::cambiado);
    connect(_modelo, &QPdfSearchModel::modelReset, this, &BusquedaPdf::cambiado);
}

BusquedaPdf::~BusquedaPdf() = default;

int BusquedaPdf::total() const
{
    return _modelo != nullptr ? _modelo->rowCount({}) : 0;
}

int BusquedaPdf::posicion() const
{
    const int n = total();
    return n == 0 ? 0 : std::clamp(_indice + 1, 1, n);
}

QPdfLink BusquedaPdf::actual() const
{
    const int n = total();
    return n == 0 ? QPdfLink() : _modelo->resultAtIndex(std::clamp(_indice, 0, n - 1));
}

void BusquedaPdf::siguiente()
{
    const int n = total();
    if (n == 0)
        return;
    // Wraps at the end: with 3 matches, index 2 gives (2 + 1) % 3 = 0.
    _indice = (std::clamp(_indice, 0, n - 1) + 1) % n;
    emit cambiado();
}

void BusquedaPdf::anterior()
{
    const int n = total();
    if (n == 0)
        return;
    // Adding n - 1 avoids a negative remainder: index 0 of 3 gives 2.
    _indice = (std::clamp(_indice, 0, n - 1) + n - 1) % n;
    emit cambiado();
}

void BusquedaPdf::limpiar()
{
    if (_modelo == nullptr)
        return;
    // Disconnected first, so emptying the model does not emit cambiado on top of the one below.
    _modelo->disconnect(this);
    _modelo->setSearchString(QString());
    _indice = 0;
    emit cambiado();
}
