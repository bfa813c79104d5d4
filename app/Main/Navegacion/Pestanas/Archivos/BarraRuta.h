#pragma once

#include "app_export.h"

#include "DestinoRuta.h"
#include "ResolutorRutas.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;
class AlmacenArchivos;
class QAbstractButton;
class QLineEdit;
class QStackedWidget;

// La barra de la ruta: enseña dónde se está (`etiqueta`: "Carpetas" en la lista, las fichas en una carpeta)
// y, con un clic, se vuelve un campo donde se escribe o pega una ruta con barras invertidas, con propuestas
// debajo (Tab completa, las flechas eligen, Escape cierra la lista y luego la edición) y un salto directo a
// la carpeta o al archivo. En reposo y con ruta, su botón copia la ruta.
//
//   ┌───────────────────────────────────────────────────┐
//   │ 📂  Clientes › Obra 12                       [⧉] │  reposo
//   │ 📂  Clientes\Obra 12\pl|                     [→] │  edición
//   └───────────────────────────────────────────────────┘
//     │ ▤ plano.pdf                              Tab │      propuestas (capa del navegador)
class APP_EXPORT BarraRuta : public QWidget
{
    Q_OBJECT
public:
    using AlNavegar = std::function<QCoro::Task<>(DestinoRuta)>;
    static constexpr int alto = 40;
    static constexpr std::chrono::milliseconds espera{160};
    static constexpr std::chrono::milliseconds copiadaDura{1600};
    static constexpr std::chrono::milliseconds duracionTemblor{420};
    static inline const QString ejemplo = QStringLiteral("Clientes\\Obra 12\\Esquemas");

    BarraRuta(AlmacenArchivos* almacen, QStringList segmentos, QWidget* etiqueta, AlNavegar alNavegar,
              QWidget* padre = nullptr);
    ~BarraRuta() override;

    void fijarSegmentos(QStringList segmentos);
    const QStringList& segmentos() const { return _segmentos; }

    // Los anchos de la capa de propuestas para una barra de `ancho`: al menos min(ancho, 360) y como mucho
    // max(ancho, 240).
    static int anchoMinimoCapa(int ancho) { return std::min(ancho, 360); }
    static int anchoMaximoCapa(int ancho) { return std::max(ancho, 240); }
    // El desplazamiento del temblor en el valor v (0 a 1).
    static double temblor(double v);

    bool editando() const { return _editando; }
    bool yendo() const { return _yendo; }
    bool copiada() const { return _copiada; }
    const QList<SugerenciaRuta>& sugerencias() const { return _sugerencias; }
    int seleccionada() const { return _seleccionada; }
    int numeroPeticion() const { return _peticion; }
    QLineEdit* campo() const { return _campo; }
    QWidget* capa() const { return _capa.data(); }
    QAbstractButton* accion() const { return _accion; }
    QWidget* reposo() const { return _reposo; }
    ResolutorRutas* resolutor() const { return _resolutor; }
    double desplazamiento() const;

    // Lo que hace el usuario.
    void editar();
    void cancelar();
    void completar(const SugerenciaRuta& sugerencia);
    QCoro::Task<> ir(std::optional<QString> texto = std::nullopt);
    void copiar();

signals:
    void estadoCambiado();
    void sugerenciasCambiadas();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;

private:
    QCoro::Task<> _pedirSugerencias();
    void _alCambiarTexto();
    void _ponerModo();
    void _ponerAccion();
    void _mostrarCapa();
    void _ocultarCapa();
    void _colocarCapa();
    void _mover(int paso);
    void _error(const QString& texto, const QString& icono);

    AlmacenArchivos* _almacen;
    QStringList _segmentos;
    QWidget* _etiqueta;
    AlNavegar _alNavegar;
    ResolutorRutas* _resolutor;

    bool _editando = false;
    bool _yendo = false;
    bool _copiada = false;
    QList<SugerenciaRuta> _sugerencias;
    int _seleccionada = -1;
    int _peticion = 0;
    quint64 _temporizador = 0;
    quint64 _temporizadorCopia = 0;

    QWidget* _reposo = nullptr;
    QWidget* _pista = nullptr;
    QLineEdit* _campo = nullptr;
    QStackedWidget* _pila = nullptr;
    QAbstractButton* _accion = nullptr;
    QPointer<QWidget> _capa;
    Animacion* _temblor = nullptr;
    Animacion* _entradaCapa = nullptr;
};
