#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/Notificador.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <QCoroTask>

class AlmacenCajas;
class Caja;

// Dónde están los avisos de las alarmas del producto (instancia única): acoplados al pie del menú o en la
// ventana flotante, con su posición y tamaño pedidos, y dos banderas breves (se está cerrando; se está
// sacando del menú). Lo guarda en la caja "ventana_avisos_velmora" una vez por gesto, con las cinco claves
// a la vez, para que tras reiniciar vuelvan donde se dejaron.
//
//   acoplada ──sacar──▶ sacándose ──finArrastreDesdeMenu──▶ flotante ──cerrar──▶ cerrándose
//      ▲                                                                          │
//      └──────────────────────────── terminarCierre ─────────────────────────────┘
class APP_EXPORT VentanaAvisosVelmora : public Notificador
{
    Q_OBJECT
public:
    static constexpr QPointF posicionInicial{280, 120};
    static constexpr QSizeF tamanoInicial{340, 440};
    // Dónde queda el puntero dentro de la ventana al sacarla: sobre su título.
    static constexpr QPointF agarre{70, 24};

    static VentanaAvisosVelmora& instancia();
    // Sin almacén, el de la aplicación en el momento de cargar (las pruebas dan uno con su carpeta).
    explicit VentanaAvisosVelmora(AlmacenCajas* almacen = nullptr, QObject* padre = nullptr);

    // Lee la caja una vez por ejecución. Lo que ya cambió antes (un gesto de los primeros instantes) se
    // queda y es lo que se escribe; un fallo al abrir deja probar otra vez más tarde.
    QCoro::Task<> cargar();
    bool cargada() const;

    // Empieza a flotar bajo el puntero (un punto de pantalla); no escribe hasta soltar.
    void sacar(QPointF puntoPantalla);
    // Un punto de pantalla en coordenadas de la capa (sin capa a la vista, el mismo punto).
    QPointF aCapa(QPointF puntoPantalla) const;
    // Desplaza la posición pedida, sin acotarla.
    void mover(QPointF desplazamiento);
    void colocar(QPointF posicion);
    void colocar(QPointF posicion, QSizeF tamano);
    // Empieza a cerrarse (solo flotando y sin cerrarse ya); escribe que queda acoplada.
    void cerrar();
    // Acaba el cierre: acoplada.
    void terminarCierre();
    // Suelta el gesto que la sacó del menú (solo si había uno) y guarda.
    void finArrastreDesdeMenu();
    // Escribe las cinco claves si la caja está abierta; si no, queda pendiente para cuando se abra.
    void guardar();

    // La capa sobre el contenido, que convierte los puntos de pantalla.
    void setCapa(QWidget* capa) { _capa = capa; }
    QWidget* capa() const { return _capa; }

    bool flotante() const { return _flotante; }
    bool cerrando() const { return _cerrando; }
    bool arrastrando() const { return _arrastrando; }
    QPointF posicion() const { return _posicion; }
    QSizeF tamano() const { return _tamano; }

private:
    void cambiar();

    QPointer<AlmacenCajas> _almacen;
    QPointer<Caja> _caja;
    QPointer<QWidget> _capa;
    bool _flotante = false;
    bool _cerrando = false;
    bool _arrastrando = false;
    QPointF _posicion = posicionInicial;
    QSizeF _tamano = tamanoInicial;
    // Algo cambió antes de cargar: la carga no lo pisa.
    bool _cambiadaSinCaja = false;
    bool _escrituraPendiente = false;
};
