#pragma once

// El diálogo de un valor calculado (crear o editar uno: nombre, unidad, variables con su fuente y su valor
// de prueba, la fórmula comprobada a cada tecla con su resultado, los decimales) y el selector del origen
// de un valor (un parámetro de un equipo o uno de los calculados del diagrama). No guardan nada: responden
// el registro o la elección, y quien llama guarda.

#include "app_export.h"

#include "LogicaCalculado.h"

#include "Diagrama/Documento/ParametroCalculado.h"
#include "Kit/Dialogos/DialogoEditor.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class Animacion;
class BotonDialogoPrincipal;
class EditorDiagramaController;
class MarcoDialogoEditor;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// La fuente de una variable que elige el usuario (el selector de orígenes del editor); ninguna si cancela.
using ElegirFuenteCalculado = std::function<QCoro::Task<std::optional<ReferenciaParametro>>()>;
// El valor de prueba de una fuente; ninguno si no lo tiene.
using PruebaDeFuente = std::function<std::optional<double>(const ReferenciaParametro&)>;

// Abre el diálogo para editar `inicial` (conserva su id) o, sin él, para crear un valor nuevo. Responde el
// registro al pulsar "Guardar"; nada al cancelar o pulsar fuera.
APP_EXPORT QCoro::Task<std::optional<ParametroCalculado>>
editarParametroCalculado(QWidget* contexto, ElegirFuenteCalculado elegirFuente, PruebaDeFuente prueba,
                         std::optional<ParametroCalculado> inicial = std::nullopt);

// De dónde sale un valor: un parámetro de un equipo (que quien llama deja elegir después) o un calculado.
struct OrigenCloud
{
};
struct OrigenCalculado
{
    ParametroCalculado calculado;
};
using OrigenValor = std::variant<OrigenCloud, OrigenCalculado>;

// Pregunta el origen entre el parámetro de un equipo y los calculados dados; nada al cancelar.
APP_EXPORT QCoro::Task<std::optional<OrigenValor>> elegirOrigenValor(QWidget* contexto,
                                                                     QList<ParametroCalculado> calculados);

// Los valores de prueba del editor: el que tenga el parámetro o el recuento de alarmas, y un calculado
// evaluado sobre ellos. Sin controlador (ya destruido), ninguno.
APP_EXPORT PruebaDeFuente pruebasDelEditor(const EditorDiagramaController* controlador);

// Ficha de texto del diálogo: elegida en el acento sobre rojo claro, si no en gris oscuro sobre gris
// claro; se oscurece un poco bajo el puntero (140 ms).
class APP_EXPORT FichaCalculado final : public QAbstractButton
{
    Q_OBJECT
public:
    FichaCalculado(QString texto, std::function<void()> accion, bool elegida = false, bool mono = false,
                   QWidget* padre = nullptr);
    bool elegida() const { return _elegida; }
    void fijarElegida(bool elegida);
    // La ficha escribe en `campo`: pulsarla deja el foco (y la selección) en él.
    void escribirEn(QWidget* campo);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool _elegida;
    Animacion* _encima;
};

// Una variable: su nombre como ficha (la escribe en la fórmula), la caja de su fuente (la cambia), su
// campo de prueba y el botón de quitarla. Se identifica por "var_" + nombre + "_" + posición.
class APP_EXPORT FilaVariableCalculado final : public QWidget
{
    Q_OBJECT
public:
    FilaVariableCalculado(const EntradaCalculo& entrada, std::optional<double> prueba,
                          std::function<void()> escribir, std::function<void()> cambiarFuente,
                          std::function<void(std::optional<double>)> probar, std::function<void()> quitar,
                          QWidget* padre = nullptr);
    void fijarFuente(const ReferenciaParametro& fuente);
    FichaCalculado* ficha() const { return _ficha; }
    QAbstractButton* cajaFuente() const { return _caja; }
    QLineEdit* campoPrueba() const { return _prueba; }
    QAbstractButton* botonQuitar() const { return _quitar; }

private:
    FichaCalculado* _ficha;
    QAbstractButton* _caja;
    QLineEdit* _prueba;
    QAbstractButton* _quitar;
};

// La línea bajo la fórmula: icono y texto del caso; al cambiar de texto crece o encoge en 180 ms.
class APP_EXPORT LineaResultadoCalculado final : public QWidget
{
    Q_OBJECT
public:
    explicit LineaResultadoCalculado(QWidget* padre = nullptr);
    void fijar(const LogicaCalculado::LineaResultado& linea);
    const LogicaCalculado::LineaResultado& linea() const { return _linea; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    int altoPara(int ancho) const;
    LogicaCalculado::LineaResultado _linea;
    double _altoDesde = 0;
    double _altoHasta = 0;
    Animacion* _crecer;
};

class APP_EXPORT DialogoCalculado final : public QWidget
{
    Q_OBJECT
public:
    DialogoCalculado(ContextoDialogoEditor contexto, ElegirFuenteCalculado elegirFuente,
                     PruebaDeFuente prueba, std::optional<ParametroCalculado> inicial,
                     std::shared_ptr<std::optional<ParametroCalculado>> resultado, QWidget* padre = nullptr);

    // El registro tal como está ahora (lo que guardaría "Guardar").
    ParametroCalculado actual() const;
    const QList<EntradaCalculo>& entradas() const { return _entradas; }
    const LogicaCalculado::PruebasCalculado& pruebas() const { return _pruebas; }
    QLineEdit* campoNombre() const { return _nombre; }
    QLineEdit* campoUnidad() const { return _unidad; }
    QLineEdit* campoFormula() const { return _formula; }
    LineaResultadoCalculado* lineaResultado() const { return _resultadoLinea; }
    BotonDialogoPrincipal* botonGuardar() const { return _guardar; }
    QAbstractButton* botonAnadir() const { return _anadir; }
    QList<FilaVariableCalculado*> filas() const;
    QList<FichaCalculado*> fichasInsertar() const { return _fichasInsertar; }
    QList<FichaCalculado*> fichasDecimales() const { return _fichasDecimales; }

    // Lo que hacen los botones del diálogo.
    QCoro::Task<> anadirVariable();
    QCoro::Task<> cambiarFuente(int posicion);
    void quitarVariable(int posicion);
    void insertar(const QString& texto);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _rehacerFilas();
    void _actualizar();
    void _fijarDecimales(std::optional<int> decimales);
    void _guardarYCerrar();

    ContextoDialogoEditor _contexto;
    ElegirFuenteCalculado _elegirFuente;
    PruebaDeFuente _prueba;
    std::shared_ptr<std::optional<ParametroCalculado>> _resultado;
    bool _creando;
    QString _id;
    QList<EntradaCalculo> _entradas;
    std::optional<int> _decimales;
    LogicaCalculado::PruebasCalculado _pruebas;
    bool _formulaEnfocada = false;

    MarcoDialogoEditor* _marco;
    QLineEdit* _nombre;
    QLineEdit* _unidad;
    QLineEdit* _formula;
    QLabel* _notaVariables;
    QVBoxLayout* _capaFilas;
    QHash<QString, FilaVariableCalculado*> _filas;
    QAbstractButton* _anadir;
    LineaResultadoCalculado* _resultadoLinea;
    QList<FichaCalculado*> _fichasInsertar;
    QList<FichaCalculado*> _fichasDecimales;
    BotonDialogoPrincipal* _guardar;
};

// Tarjeta del selector de origen: icono, título y subtítulo, y el chevrón que se corre a la derecha bajo
// el puntero (160 ms) con el borde y un velo en el acento.
class APP_EXPORT TarjetaOrigenValor final : public QAbstractButton
{
    Q_OBJECT
public:
    TarjetaOrigenValor(IconoMaterial icono, QString titulo, QString subtitulo, bool subtituloMonoespaciado,
                       std::function<void()> accion, QWidget* padre = nullptr);
    const QString& titulo() const { return _titulo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QString _titulo;
    QString _subtitulo;
    bool _mono;
    Animacion* _encima;
};
