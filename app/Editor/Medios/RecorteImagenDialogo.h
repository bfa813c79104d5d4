#pragma once

// El diálogo de recorte de un medio (imagen, dibujo SVG o vídeo) de un elemento de imagen: mide el medio,
// lo enseña con un marco que se mueve y cambia de tamaño, ofrece proporciones fijas y devuelve el recorte
// nuevo y si el alto del elemento debe seguir su forma. Se abre con `recortarImagen`.

#include "RecorteGeometria.h"

#include "Diagrama/Documento/RecorteImagen.h"
#include "Kit/Dialogos/DialogoEditor.h"

#include "app_export.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class BotonDialogoPrincipal;
class TickerFotogramas;

// Lo que responde el diálogo: el recorte (ninguno: el medio entero) y si ajustar el alto del marco.
struct ResultadoRecorte
{
    bool ajustarMarco = false;
    std::optional<RecorteImagen> recorte;
};
Q_DECLARE_METATYPE(ResultadoRecorte)

namespace Recorte {

// Lo que espera la medida del medio antes de rendirse.
inline constexpr std::chrono::milliseconds limiteMedida{20000};

// `_PintorRecorte`: sobre el medio mostrado (`area`), el exterior del marco oscurecido, la rejilla de tercios
// (más marcada mientras se arrastra), el contorno y las asas.
APP_EXPORT void pintarRecorte(QPainter& pintor, QRectF area, const MarcoFracciones& marco, bool arrastrando);

// `_MarcoRecorte`: el marco encima del medio; sigue al puntero (asa encima y cursor), arrastra el asa
// pulsada y comunica cada marco nuevo. Solo repinta cuando cambia el marco o si se arrastra.
class APP_EXPORT MarcoRecorte : public QWidget
{
    Q_OBJECT
public:
    explicit MarcoRecorte(QWidget* padre = nullptr);
    // El marco a la vista y el bloqueo de proporción (la elegida ÷ la del medio; ninguno: libre).
    void fijar(const MarcoFracciones& marco, std::optional<double> bloqueo);
    std::function<void(MarcoFracciones)> alCambiar;

    const MarcoFracciones& marco() const { return _marco; }
    Asa asaArrastrada() const { return _arrastrada; }
    Asa asaEncima() const { return _encima; }
    // Cuántas veces pidió repintarse.
    int repintados() const { return _repintados; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void repintar();
    void ponerCursor();

    MarcoFracciones _marco;
    std::optional<double> _bloqueo;
    Asa _arrastrada = Asa::ninguna;
    Asa _encima = Asa::ninguna;
    QPointF _inicio;
    MarcoFracciones _alEmpezar;
    int _repintados = 0;
};

// Lo que recibe el diálogo.
struct EntradasRecorte
{
    std::optional<RecorteImagen> recorte;
    bool permitirAjuste = true;
    QString url;
    double proporcionElemento = 1;
    // La ventana del editor: da el ancho del diálogo y el alto del área del medio (vacía: 1280 × 800).
    QSize ventana;
};

// `_DialogoRecorte`: el contenido del diálogo y su estado.
class APP_EXPORT DialogoRecorte : public QWidget
{
    Q_OBJECT
public:
    // `medir` falso: no mide (quien prueba le da la proporción con `fijarProporcion`).
    DialogoRecorte(ContextoDialogoEditor contexto, EntradasRecorte entradas, bool medir = true,
                   QWidget* padre = nullptr);
    ~DialogoRecorte() override;

    // La proporción medida (ninguna: no se pudo). Sin proporción ni la de un recorte guardado, fallido.
    void fijarProporcion(std::optional<double> proporcion);
    // Elige una proporción de las ofrecidas (ninguna: "Libre"); nada mientras no hay proporción.
    void elegirProporcion(std::optional<double> proporcion);
    // "Todo".
    void todo();
    // Lo que daría "Recortar" ahora.
    ResultadoRecorte resultado() const;
    void _aplicar();

    std::optional<double> proporcion() const { return _proporcion; }
    bool midiendo() const { return _midiendo; }
    bool fallido() const { return _fallido; }
    const MarcoFracciones& marco() const { return _r; }
    std::optional<double> elegida() const { return _elegida; }
    bool ajustarMarco() const { return _ajustarMarco; }
    // Las fichas en orden (y "Todo" al final), cuáles están resaltadas y la casilla (nula si no se permite).
    QList<QAbstractButton*> fichas() const { return _fichas; }
    QAbstractButton* botonTodo() const { return _todo; }
    QList<bool> resaltadas() const;
    QCheckBox* casilla() const { return _casilla; }
    BotonDialogoPrincipal* recortar() const { return _recortar; }
    QAbstractButton* cancelar() const { return _cancelar; }
    MarcoRecorte* marcoRecorte() const { return _marcoRecorte; }
    QLabel* mensajeFallo() const { return _mensaje; }
    QWidget* marcoDialogo() const { return _marcoDialogo; }
    QWidget* areaMedio() const { return _area; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QCoro::Task<void> _medir();
    void actualizar();
    void colocarMedio();
    std::optional<double> bloqueo() const;

    ContextoDialogoEditor _contexto;
    EntradasRecorte _e;
    std::optional<double> _proporcion;
    bool _midiendo = false;
    bool _fallido = false;
    MarcoFracciones _r;
    std::optional<double> _elegida;
    bool _ajustarMarco;
    QList<std::optional<double>> _valoresFichas;

    QWidget* _marcoDialogo = nullptr;
    QWidget* _area = nullptr;
    QWidget* _caja = nullptr;
    QWidget* _lienzo = nullptr;
    MarcoRecorte* _marcoRecorte = nullptr;
    QWidget* _girador = nullptr;
    QLabel* _mensaje = nullptr;
    QList<QAbstractButton*> _fichas;
    QAbstractButton* _todo = nullptr;
    QCheckBox* _casilla = nullptr;
    BotonDialogoPrincipal* _recortar = nullptr;
    QAbstractButton* _cancelar = nullptr;
};

} // namespace Recorte

// `proporcionMedio`: el ancho ÷ el alto del medio de la URL, o nada (en 20 s como mucho). Reanuda en el hilo
// de la interfaz.
APP_EXPORT QCoro::Task<std::optional<double>> proporcionMedio(QString url);

// `recortarImagen`: abre el diálogo y espera su respuesta; nada si se cancela. `permitirAjuste` es falso
// para un elemento en un hueco de contenedor.
APP_EXPORT QCoro::Task<std::optional<ResultadoRecorte>> recortarImagen(QWidget* contexto,
                                                                       std::optional<RecorteImagen> actual,
                                                                       bool permitirAjuste, QString url,
                                                                       double proporcionElemento);
