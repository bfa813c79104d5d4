/*
 * Owns the charts pinned to the foot of the side menu and builds the list of cards that shows
 * them. Removing a chart takes two steps: eliminar() or desanclar() marks the id and tells its
 * card to close, then alCerrarTarjeta() takes the chart out and either disposes of it or keeps it
 * for the scanner. The sets of closing and unpinning ids carry that choice between the steps.
 * Listeners rebuild the list on ancladasCambiadas().
 */
#include "AnclajeGraficas.h"

#include "TarjetaAncladaAnimada.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaAncladaCard.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"

#include "Plataforma/Toolkit/Temporizador.h"

#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

AnclajeGraficas::AnclajeGraficas(ModbusScannerController* escaner, QObject* padre)
    : QObject(padre), _escaner(escaner)
{}

AnclajeGraficas::~AnclajeGraficas()
{
    liberar();
}

std::optional<AnclajeGraficas::Readopcion> AnclajeGraficas::readopcion() const
{
    if (!_readopcion)
        return std::nullopt;
    // The pair can hold a null chart: the stored QPointer clears itself if the chart is destroyed
    // elsewhere, while the id remains.
    return Readopcion(_readopcion->first.data(), _readopcion->second);
}

void AnclajeGraficas::anclar(int idGrafica, GraficaMapeadoController* grafica)
{
    if (!grafica)
        return;
    grafica->adoptarSeriesExistentes();
    // Without a parent, the chart is no longer destroyed along with its previous owner; from here
    // on this class has to delete it.
    grafica->setParent(nullptr);
    // Una gráfica ya anclada del mismo esclavo se sustituye (en su sitio) y se desecha.
    for (auto& [id, anterior] : _ancladas) {
        if (id == idGrafica) {
            // Pinning the very same chart again must not dispose of it, so that case only sends
            // the signal.
            if (anterior != grafica) {
                anterior->dispose();
                anterior->deleteLater();
                anterior = grafica;
            }
            emit ancladasCambiadas();
            return;
        }
    }
    _ancladas.emplace_back(idGrafica, grafica);
    emit ancladasCambiadas();
}

void AnclajeGraficas::eliminar(int idGrafica)
{
    // The first request wins: after eliminar(3), a desanclar(3) is ignored until
    // alCerrarTarjeta(3) clears the mark.
    if (_cerrando.contains(idGrafica))
        return;
    _cerrando.insert(idGrafica);
    // With no card alive there is no closing animation to wait for, so the removal is completed at
    // once.
    if (auto it = _tarjetas.find(idGrafica); it != _tarjetas.end() && it->second)
        it->second->setCerrando(true);
    else
        alCerrarTarjeta(idGrafica);
}

void AnclajeGraficas::desanclar(int idGrafica)
{
    if (_cerrando.contains(idGrafica))
        return;
    _desanclando.insert(idGrafica);
    _cerrando.insert(idGrafica);
    if (auto it = _tarjetas.find(idGrafica); it != _tarjetas.end() && it->second)
        it->second->setCerrando(true);
    else
        alCerrarTarjeta(idGrafica);
}

void AnclajeGraficas::alCerrarTarjeta(int idGrafica)
{
    // remove() returns true only if desanclar() had marked this id, which tells unpinning from
    // deletion and clears the mark in one step.
    const bool sacando = _desanclando.remove(idGrafica);
    GraficaMapeadoController* quitada = nullptr;
    for (auto it = _ancladas.begin(); it != _ancladas.end(); ++it) {
        if (it->first == idGrafica) {
            quitada = it->second;
            _ancladas.erase(it);
            break;
        }
    }
    _cerrando.remove(idGrafica);
    if (quitada) {
        if (sacando) {
            _readopcion = std::make_pair(QPointer<GraficaMapeadoController>(quitada), idGrafica);
            emit readopcionCambiada();
        } else {
            quitada->dispose();
            // Deletion is deferred because the card built on this chart can still exist while this
            // runs.
            quitada->deleteLater();
        }
    }
    // La tarjeta se va en el siguiente ciclo: aún está terminando su animación.
    Temporizador::unaVez(0ms, this, [this] { emit ancladasCambiadas(); });
}

void AnclajeGraficas::readopcionConsumida(int idGrafica)
{
    // A notice for an id other than the waiting one is ignored.
    if (!_readopcion || _readopcion->second != idGrafica)
        return;
    Temporizador::unaVez(0ms, this, [this] {
        _readopcion.reset();
        emit readopcionCambiada();
    });
}

QWidget* AnclajeGraficas::crearLista(bool conSacar, QWidget* padre)
{
    // The card callbacks hold this guard and a copy of the id, so they do nothing once this object
    // is gone and do not depend on the entry in _ancladas.
    QPointer<AnclajeGraficas> vivo(this);
    auto* desplazable = new QScrollArea(padre);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->viewport()->setAutoFillBackground(false);
    auto* lista = new QWidget;
    auto* columna = new QVBoxLayout(lista);
    columna->setContentsMargins(10, 0, 10, 10);
    columna->setSpacing(8);
    std::map<int, QPointer<TarjetaAncladaAnimada>> vivas;
    for (const auto& [id, grafica] : _ancladas) {
        std::function<void()> sacar;
        if (conSacar)
            sacar = [vivo, id = id] {
                if (vivo)
                    vivo->desanclar(id);
            };
        auto* tarjeta = new GraficaAncladaCard(
            grafica,
            [vivo, id = id] {
                if (vivo)
                    vivo->eliminar(id);
            },
            sacar);
        const int idGrafica = id;
        // If the list is rebuilt while a chart is closing, its new card is told so from the start.
        auto* animada = new TarjetaAncladaAnimada(tarjeta, _cerrando.contains(id), [vivo, idGrafica] {
            if (vivo)
                vivo->alCerrarTarjeta(idGrafica);
        });
        animada->setObjectName(u"grafica-anclada-"_s + QString::number(id));
        animada->setMinimumHeight(150);
        columna->addWidget(animada);
        vivas[id] = animada;
    }
    // Only the cards of the newest list are tracked; closing requests no longer reach those of an
    // earlier one.
    _tarjetas = std::move(vivas);
    desplazable->setWidget(lista);
    desplazable->setMaximumHeight(230);
    // Each card counts as 150 plus 8 of spacing, and 10 is the bottom margin: one card gives 168,
    // while two would give 326 and are held at 230, where scrolling takes over.
    desplazable->setMinimumHeight(qMin(230, int(_ancladas.size()) * 158 + 10));
    return desplazable;
}

void AnclajeGraficas::olvidarTarjetas()
{
    _tarjetas.clear();
}

void AnclajeGraficas::liberar()
{
    _tarjetas.clear();
    for (auto& [id, grafica] : _ancladas) {
        grafica->dispose();
        delete grafica;
    }
    _ancladas.clear();
    if (_readopcion) {
        // Una devolución que la pestaña no llegó a tomar sigue siendo nuestra; si la tomó, es del
        // escáner (y se fue con él si ya no está).
        GraficaMapeadoController* grafica = _readopcion->first;
        // Three cases: a chart already destroyed is skipped, one in the scanner's registry is left
        // to it, and any other is deleted here, even when the scanner no longer exists.
        if (grafica && !(_escaner && _escaner->esGraficaDelRegistro(grafica))) {
            grafica->dispose();
            delete grafica;
        }
        _readopcion.reset();
    }
}
