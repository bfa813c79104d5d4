#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Exportar/OpcionesExportar.h"
#include "Plataforma/Toolkit/Notificador.h"
#include "Plataforma/Toolkit/ValorObservable.h"

#include <QByteArray>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class AvisoExportar;
class PantallaDiagramaWidget;
class QWidget;
class VisorExportable;

// Exporta las pantallas del diagrama de un visor: imágenes PNG y documentos SVG, y vídeos MP4 por el
// grabador del programa. Una llamada a `exportar` lo hace todo: las opciones, el destino (un fichero o
// una carpeta), las capturas, los ficheros, el aviso de progreso con su final y el mensaje de error.
// Cada pantalla se pinta por el camino de trama de la escena del visor a la escala pedida (nunca se
// copia lo que se ve en la ventana); las que no son la actual se abren con `irA` y al acabar el visor
// vuelve a donde estaba. El visor se le adjunta con su clave al empezar y lo suelta al irse; soltarlo
// durante una exportación la para (lo ya escrito se queda).
//
//   exportar → opciones → [mp4] _grabarVideos | _exportarImagenes → mensaje de error si lo hay
//   _exportarImagenes: la actual sola: captura → destello → destino → fichero → aviso guardado
//                      si no: destino → aviso en curso → por pantalla: irA → captura → fichero
class ExportadorDiagrama : public Notificador
{
    Q_OBJECT
public:
    // Lo que esperan los diálogos de destino a que se cierre el de las opciones.
    static constexpr std::chrono::milliseconds pausaDialogo{200};

    explicit ExportadorDiagrama(bool todasLasPantallas = false, QObject* padre = nullptr);
    // Para el aviso en curso y deja de reenviar sus avisos.
    ~ExportadorDiagrama() override;

    bool todasLasPantallas() const { return _todasLasPantallas; }
    quint64 clave() const { return _clave; }
    // El visor adjunto (nulo si no hay o se fue).
    VisorExportable* visor() const;

    // Lo llama el visor al empezar y cuando recibe este exportador.
    void adjuntar(quint64 clave, VisorExportable* visor);
    // Solo con la clave adjunta: olvida el visor y cancela la tanda en curso.
    void soltar(quint64 clave);

    // La exportación entera; acaba con los ficheros escritos o abandonada. Reanuda en el hilo de la
    // interfaz; tras cada espera comprueba que el exportador, el visor y el contexto siguen ahí.
    QCoro::Task<> exportar(QWidget* contexto);
    // Lo mismo tras el diálogo, con sus opciones.
    QCoro::Task<> exportarCon(QWidget* contexto, OpcionesExportar opciones);

    // Hay visor adjunto con su lienzo.
    bool disponible() const;
    // La tanda del aviso actual sigue en marcha (grabando, exportando o cerrando un vídeo).
    bool ocupado() const;
    // El aviso de la tanda en curso o de la última, hasta que se cierre.
    AvisoExportar* aviso() const;
    // Sube con cada captura: el destello del visor lo sigue.
    ValorObservable<int>& destellos() { return _destellos; }

    // Lo que usan también los vídeos.
    QStringList _nombres(const QList<PantallaDiagrama>& pantallas);
    QString _fecha() const;
    static QString _limpio(const QString& nombre);
    // La ruta elegida en el diálogo de guardar (con la extensión al final), o nada si se cancela.
    QCoro::Task<std::optional<QString>> _destino(QPointer<QWidget> contexto, QString nombre,
                                                 QString extension);
    QCoro::Task<std::optional<QString>> _carpeta(QPointer<QWidget> contexto);
    // El lienzo del visor adjunto (el límite de la captura), o nulo.
    PantallaDiagramaWidget* _limite() const;
    AvisoExportar* _nuevoAviso(AvisoExportar* aviso);

private:
    QCoro::Task<std::optional<QString>> _exportarImagenes(QPointer<QWidget> contexto,
                                                          OpcionesExportar opciones,
                                                          QList<PantallaDiagrama> pantallas);
    QCoro::Task<std::optional<QString>> _grabarVideos(QPointer<QWidget> contexto, OpcionesExportar opciones,
                                                      QList<PantallaDiagrama> pantallas);
    // Un fichero de vídeo con lo que pinta el lienzo, contado en el aviso. No depende del exportador:
    // si este se va a mitad, el fichero se acaba igual. Devuelve el texto del fallo, si lo hay.
    static QCoro::Task<std::optional<QString>>
    _grabar(QPointer<AvisoExportar> aviso, QPointer<PantallaDiagramaWidget> lienzo,
            std::optional<std::chrono::milliseconds> tope, QString ruta, double escala,
            std::function<void(int)> alTramo = {}, std::optional<std::chrono::milliseconds> tramo = {});
    QCoro::Task<std::optional<QByteArray>> _capturar(OpcionesExportar opciones, PantallaDiagrama pantalla);
    QCoro::Task<std::optional<QByteArray>> _capturarPng(double escala);
    QCoro::Task<std::optional<QByteArray>> _capturarSvg(double escala, PantallaDiagrama pantalla);
    void _destello() { _destellos.setValor(_destellos.valor() + 1); }
    void _limpiarAviso(AvisoExportar* aviso);
    void _error(QWidget* contexto, const QString& texto);

    bool _todasLasPantallas;
    quint64 _clave = 0;
    // El visor y su objeto, que dice si sigue vivo.
    VisorExportable* _visorCrudo = nullptr;
    QPointer<QObject> _objetoVisor;
    QPointer<AvisoExportar> _aviso;
    QSet<QString> _sinIncrustar;
    ValorObservable<int> _destellos{0};
    bool _desechado = false;
    // Una tanda a la vez, también mientras se eligen opciones y destino.
    bool _enCurso = false;
};
