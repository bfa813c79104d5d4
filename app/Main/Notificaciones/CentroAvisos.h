#pragma once

#include "app_export.h"

#include "Aviso.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class AparicionSuave;
class CabeceraAsistente;
class FilaAviso;
class NotificacionesServicio;
class QAbstractButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// Abre el centro de avisos (560 × 760, se cierra al pulsar fuera) desde `contexto`; sin servicio, el de la
// aplicación. Termina al cerrarse.
APP_EXPORT QCoro::Task<> mostrarCentroAvisos(QWidget* contexto, NotificacionesServicio* servicio = nullptr);

// Insignia redonda de 46 px de las cabeceras y tarjetas de avisos: el icono en rojo sobre un disco rojo muy
// claro.
class APP_EXPORT InsigniaIcono : public QWidget
{
    Q_OBJECT
public:
    explicit InsigniaIcono(IconoMaterial icono, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {46, 46}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
};

// La lista del centro: los avisos por orden (lo más nuevo arriba) con la cabecera de su día delante del
// primero de cada día, cada uno con su entrada escalonada.
class APP_EXPORT ListaAvisos : public QWidget
{
    Q_OBJECT
public:
    ListaAvisos(NotificacionesServicio* servicio, std::function<void()> cerrar, QWidget* padre = nullptr);

    // "HOY", "AYER" o "7 MAR" de `fecha` vista desde `ahora` (fechas locales).
    static QString _dia(const QDateTime& fecha, const QDateTime& ahora);
    void actualizar(const QList<Aviso>& avisos);

    // Para mirarla: los textos de las cabeceras de día y las filas, en orden.
    QStringList cabeceras() const;
    QList<FilaAviso*> filas() const;

    // Retraso de la entrada de la fila de esa posición.
    static int retrasoEntradaMs(int posicion);

private:
    void abrir(const Aviso& aviso);

    QPointer<NotificacionesServicio> _servicio;
    std::function<void()> _cerrar;
    QScrollArea* _area;
    QVBoxLayout* _columna;
    QHash<qint64, AparicionSuave*> _filas;
    QList<QWidget*> _cabeceras;
    bool _primera = true;
};

// Contenido del centro de avisos: cabecera con "Avisos", lo pendiente, marcar todo y las preferencias, y la
// lista (o el aviso de que no hay nada). Sin acción de preferencias, cierra su ventana flotante con el valor
// `valorPreferencias`, con el que `mostrarCentroAvisos` abre después las preferencias.
class APP_EXPORT CentroAvisos : public QWidget
{
    Q_OBJECT
public:
    CentroAvisos(NotificacionesServicio* servicio, std::function<void()> cerrar,
                 std::function<void()> abrirPreferencias = {}, QWidget* padre = nullptr);

    static inline const QString valorPreferencias = QStringLiteral("preferencias");
    static QString subtitulo(int pendientes);
    const QString& subtituloActual() const { return _subtitulo; }
    QAbstractButton* botonMarcarTodo() const { return _marcarTodo; }
    QAbstractButton* botonPreferencias() const { return _preferencias; }
    ListaAvisos* lista() const { return _lista; }
    bool vacio() const;

private:
    void actualizar();

    QPointer<NotificacionesServicio> _servicio;
    CabeceraAsistente* _cabecera;
    QString _subtitulo;
    QAbstractButton* _marcarTodo;
    QAbstractButton* _preferencias;
    QStackedLayout* _cuerpo;
    QWidget* _sinAvisos;
    ListaAvisos* _lista;
};
