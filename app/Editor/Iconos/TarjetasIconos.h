#pragma once

#include "app_export.h"

#include "Editor/Comun/ManejoTarjetas.h"

#include "Diagrama/Escena/NodoDiagrama.h"
#include "Diagrama/Iconos/DefinicionIcono.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IconoVivo;
class TickerFotogramas;

// El estado con que un icono se representa en una lista: el primero con `activa`, si no el primero. El
// icono tiene al menos un estado.
APP_EXPORT const VarianteIcono& varianteMuestra(const DefinicionIcono& icono);

namespace PiezasSelectorIconos {

// El glifo de un grupo del selector: "General", "Salas", "Salas de hospital" y "Planos" tienen el suyo;
// los demás, una carpeta. `contorno`: en su forma de contorno.
struct GlifoGrupo
{
    IconoMaterial icono;
    bool contorno = false;
};
APP_EXPORT GlifoGrupo _iconoGrupo(const QString& grupo);

// El grupo en que cae un icono: el suyo, o "General".
APP_EXPORT QString grupoDe(const DefinicionIcono& icono);
// "1 estado", "3 estados".
APP_EXPORT QString textoEstados(qsizetype estados);
// Lo que dice la ficha de un estado: su nombre, o su nombre, " · " y su valor (un entero sin decimales).
APP_EXPORT QString textoFicha(const VarianteIcono& estado);

} // namespace PiezasSelectorIconos

// Una tarjeta de la cuadrícula del selector de iconos. No es un widget: la pinta la cuadrícula. Entra
// fundiéndose y subiendo 10 (240 ms + 18 por posición hasta la 16.ª), cambia de aspecto al resaltarse
// (160 ms) y su icono crece a 1,06 (200 ms, con rebote). Solo la resaltada tiene su icono en movimiento:
// las demás lo pintan quieto (del caché de fotogramas de los iconos vivos) y no piden fotogramas.
//
//   ╭────────────────────────╮  132 de alto, radio 14          ✔ la actual, arriba a la derecha
//   │      ╭──────────╮      │  caja de 68 del icono (radio 14, relleno 3)
//   │      │   icono  │      │
//   │      ╰──────────╯      │
//   │     Nombre del icono   │  12,5 seminegrita, una línea
//   │        3 estados       │  10,5
//   ╰────────────────────────╯
class APP_EXPORT TarjetaIcono
{
public:
    static constexpr double alto = 132;
    static constexpr double ladoCaja = 68;

    TarjetaIcono(PunteroIcono icono, int indice, bool resaltada, bool actual, qint64 ahoraMs);
    ~TarjetaIcono();
    TarjetaIcono(const TarjetaIcono&) = delete;
    TarjetaIcono& operator=(const TarjetaIcono&) = delete;

    const PunteroIcono& icono() const { return _icono; }
    int indice() const { return _indice; }
    bool resaltada() const { return _resaltada; }
    bool actual() const { return _actual; }

    std::chrono::milliseconds duracionEntrada() const;
    // Progreso lineal de la entrada (0 a 1) en ese instante.
    double entrada(qint64 ahoraMs) const;
    // Cuánto tiene del aspecto resaltado (0 a 1, con su curva).
    double luz(qint64 ahoraMs) const;
    // La escala del icono (1 a 1,06, con rebote).
    double escalaIcono(qint64 ahoraMs) const;

    // Su caja en su sitio, en coordenadas de la cuadrícula.
    const QRectF& caja() const { return _caja; }
    void fijarCaja(const QRectF& caja);
    // Lo que puede llegar a pintar (sombra y subida) y la caja del icono, en coordenadas de la cuadrícula.
    QRectF alcance() const;
    QRectF zonaIcono(qint64 ahoraMs) const;

    void fijarResaltada(bool resaltada, qint64 ahoraMs);
    // ¿Se mueve algo en ese instante? ¿Solo su icono vivo?
    bool animada(qint64 ahoraMs) const;
    bool soloIcono(qint64 ahoraMs) const;
    void pintarSombra(QPainter& pintor, qint64 ahoraMs) const;
    void pintar(QPainter& pintor, qint64 ahoraMs);
    // Cuántas veces se pintó (las pruebas ven así quién se repinta en cada fotograma).
    int pinturas() const { return _pinturas; }
    const IconoVivo& vivo() const { return *_vivo; }

private:
    void pintarFija(QPainter& pintor, double l);
    QPointF esquina(qint64 ahoraMs) const;

    PunteroIcono _icono;
    int _indice;
    bool _resaltada;
    bool _actual;
    qint64 _inicioMs;
    double _luzDesde;
    double _luzHasta;
    qint64 _luzInicioMs = 0;
    double _escalaDesde;
    double _escalaHasta;
    qint64 _escalaInicioMs = 0;
    QRectF _caja;
    std::unique_ptr<IconoVivo> _vivo;
    // Lo fijo en reposo y resaltado del todo, por tamaño y escala del dispositivo.
    QImage _fija[2];
    QSizeF _tamanoFija[2];
    int _pinturas = 0;
};

// La cuadrícula del selector de iconos (lo que desplaza su área): con secciones, un título por grupo con
// iconos visibles y sus tarjetas debajo; sin ellas, todas seguidas. Filas con 10 entre tarjetas, relleno
// de 16 a los lados, 2 arriba y 16 abajo. Sin tarjetas, el glifo `search_off` y el mensaje del vacío. Un
// solo reloj de fotogramas para todas: en reposo solo lo pide el icono de la resaltada, y solo la caja de
// su icono se repinta.
class APP_EXPORT CuadriculaIconos : public QWidget
{
    Q_OBJECT
public:
    static constexpr double altoTitulo = 14 + 15 + 8;

    explicit CuadriculaIconos(QWidget* padre = nullptr);
    // Suelta los botones accesibles de las tarjetas.
    void olvidarAccesibles();
    ~CuadriculaIconos() override;

    // Los iconos visibles en su orden, el resaltado y la actual; una tarjeta con el mismo icono en la misma
    // posición sigue (sin volver a entrar), las demás se hacen de nuevo. `grupos`: con secciones, los
    // grupos en su orden; vacía, sin títulos.
    void fijar(const QList<PunteroIcono>& visibles, int resaltado, const std::optional<QString>& actual,
               const QStringList& grupos);
    void fijarResaltado(int resaltado);
    void fijarVacio(const QString& texto);
    // Coloca las tarjetas para el ancho del área (y al menos su alto); devuelve las columnas.
    int colocar(int ancho, int altoMinimo);

    int columnas() const { return _columnas; }
    const std::vector<std::unique_ptr<TarjetaIcono>>& tarjetas() const { return _tarjetas; }
    // Los títulos de grupo que se ven: el grupo, su cuenta y su caja.
    struct Titulo
    {
        QString grupo;
        int cuenta = 0;
        QRectF caja;
    };
    const QList<Titulo>& titulos() const { return _titulos; }
    const QString& textoVacio() const { return _vacio; }
    std::optional<int> tarjetaEn(QPointF punto) const;
    // Lo que hace un toque en la tarjeta (también la acción de pulsar de su botón accesible).
    void pulsar(int indice);
    // El id accesible de la tarjeta (cada una es un botón con el nombre de su icono), hecho al pedirlo.
    unsigned idAccesible(int indice) const;

signals:
    void encima(int indice);
    void pulsada(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void alFotograma();
    void despertar();
    // Lo que hay que repintar de una tarjeta en ese instante (vacío si nada se mueve).
    QRect zonaMovil(const TarjetaIcono& tarjeta, qint64 ahoraMs) const;

    std::vector<std::unique_ptr<TarjetaIcono>> _tarjetas;
    QStringList _grupos;
    QList<Titulo> _titulos;
    QString _vacio;
    int _columnas = 5;
    TickerFotogramas* _ticker;
    // Lo que se repintó en el fotograma anterior, por tarjeta (así queda pintado su último paso).
    std::vector<std::pair<const TarjetaIcono*, QRect>> _zonasAntes;
    PunteroTarjetas _puntero;
    // Los botones accesibles de las tarjetas, por índice; se sueltan al cambiar las tarjetas.
    mutable QList<unsigned> _accesibles;
};

// La vista de estados del pie (`_Estados`): el icono resaltado en movimiento en una caja de 44, su nombre
// y una fila de fichas, una por estado. Con más de un estado pasa al siguiente cada 1,6 s (tras el último,
// el primero) hasta que se toca una ficha; su temporizador se va con ella. Es un nodo: la pinta el pie
// dentro de su fundido cruzado.
//
//   ╭────╮  Nombre del icono
//   │ ⚙  │  (Parada · 0) (En marcha · 1) …
//   ╰────╯
class APP_EXPORT EstadosIcono final : public NodoDiagrama
{
public:
    static constexpr std::chrono::milliseconds periodo{1600};

    EstadosIcono(PunteroIcono icono, QSizeF tamano, int clave, qint64 ahoraMs,
                 std::function<void()> alCambiar);
    ~EstadosIcono() override;

    const PunteroIcono& icono() const { return _icono; }
    int indice() const { return _indice; }
    bool ciclando() const { return _temporizador.has_value(); }
    // Toca la ficha de ese estado: lo enseña y deja de pasar de uno a otro.
    void tocar(int indice, qint64 ahoraMs);
    // Las cajas de las fichas, en coordenadas propias (con el desplazamiento de la fila).
    QList<QRectF> fichas() const;
    std::optional<int> fichaEn(QPointF local) const;
    // Desplaza la fila de fichas (positivo: hacia la izquierda), dentro de lo que sobra.
    void desplazar(double dx);

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("estadosIcono"); }

private:
    void programar();
    void mostrar(int indice, qint64 ahoraMs);
    double anchoFichas() const;

    PunteroIcono _icono;
    int _indice = 0;
    std::unique_ptr<IconoVivo> _vivo;
    std::unique_ptr<QObject> _contexto;
    std::optional<quint64> _temporizador;
    std::function<void()> _alCambiar;
    double _desplazamiento = 0;
    // El cambio de ficha: de cuál a cuál y desde cuándo (200 ms).
    int _fichaAntes = 0;
    qint64 _cambioMs = 0;
};
