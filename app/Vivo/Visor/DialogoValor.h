#pragma once

#include "app_export.h"

#include "Dravium/ParametroControl.h"
#include "Vivo/Controles/DialogosEscritura.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class Animacion;
class BotonPasoValor;
class EntradaDeslizada;
class MensajeFundido;
class QLabel;
class TarjetaOpcionValor;
class QLineEdit;
class QPushButton;
class QSlider;
class Temporizador;

// Opciones de un parámetro con etiquetas de valores: el primer valor de cada etiqueta, en orden, sin
// los que caen fuera del rango ni los repetidos (gana la primera etiqueta).
APP_EXPORT QList<std::pair<double, QString>> opcionesDeParametro(const ParametroControl& parametro);
// Paso de los botones: 1 sin decimales; si no, 10 elevado a −decimales.
APP_EXPORT double pasoDeDecimales(std::optional<int> decimales);
// Lo escrito en el campo: sin blancos, con "," como ".", o nada si no es un número.
APP_EXPORT std::optional<double> leerCampoValor(const QString& texto);
// Divisiones de la barra: round((máximo − mínimo) / paso) entre 1 y 2000; si no, continua (nada).
APP_EXPORT std::optional<int> divisionesBarra(const ParametroControl& parametro, double paso);

// Diálogo del valor de un parámetro: elegir entre opciones con etiqueta (dos o más) o escribir un
// número con botones de paso que repiten al mantenerlos y, con rango, una barra. Se cierra con el
// valor aceptado; los errores no lo cierran: lo avisan y hacen temblar la entrada.
class APP_EXPORT DialogoValor final : public MarcoEscritura
{
    Q_OBJECT
public:
    static constexpr int ancho = 400;
    static constexpr std::chrono::milliseconds esperaRepeticion{380};
    static constexpr std::chrono::milliseconds periodoRepeticion{70};

    DialogoValor(QString titulo, QString subtitulo, ParametroControl parametro, std::optional<int> decimales,
                 QWidget* padre = nullptr);
    ~DialogoValor() override;

    bool esDeOpciones() const { return _opciones.size() >= 2; }
    const QList<std::pair<double, QString>>& opciones() const { return _opciones; }
    double paso() const { return _paso; }
    QLineEdit* campo() const { return _campo; }
    BotonPasoValor* botonPaso(int signo) const { return signo < 0 ? _menos : _mas; }
    const QList<TarjetaOpcionValor*>& tarjetas() const { return _tarjetas; }
    EntradaDeslizada* cambioNuevo() const { return _cambioNuevo; }
    MensajeFundido* lineaMensaje() const { return _mensaje; }
    QSlider* barra() const { return _barra; }
    const std::optional<QString>& error() const { return _error; }
    int fallos() const { return _fallos; }
    // El valor nuevo que se mostraría ahora (opción elegida o número del campo).
    std::optional<double> valorNuevo() const;
    // Texto de la pastilla "Nuevo", o nada si no se muestra.
    std::optional<QString> textoNuevo() const;
    QString textoMensaje() const;

    // Pulsación y suelta de un botón de paso (−1 o +1).
    void pulsarPaso(int signo);
    void soltarPaso();
    void elegir(double valor);
    // "Continuar" o Intro: cierra con el valor o avisa del error.
    void aceptar();
    void cancelar();

signals:
    // Al cerrarse con un valor (además del cierre del diálogo).
    void aceptado(double valor);

private:
    void _fijarValor(double valor);
    void _dar(int signo);
    void _fallar(const QString& texto);
    void _refrescar();
    double _base() const;

    ParametroControl _parametro;
    std::optional<int> _decimales;
    double _paso;
    QList<std::pair<double, QString>> _opciones;
    std::optional<double> _elegida;
    std::optional<QString> _error;
    int _fallos = 0;
    int _signoPulsado = 0;
    Temporizador* _espera = nullptr;
    Temporizador* _repeticion = nullptr;
    Animacion* _temblor = nullptr;

    QWidget* _entrada = nullptr;
    QLineEdit* _campo = nullptr;
    QSlider* _barra = nullptr;
    BotonPasoValor* _menos = nullptr;
    BotonPasoValor* _mas = nullptr;
    QList<TarjetaOpcionValor*> _tarjetas;
    QLabel* _ahora = nullptr;
    EntradaDeslizada* _cambioNuevo = nullptr;
    QLabel* _nuevo = nullptr;
    MensajeFundido* _mensaje = nullptr;
    bool _fijando = false;
};

// Abre el diálogo del valor sobre el navegador de `contexto` y da el número aceptado, o nada si se
// cierra sin aceptar. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<std::optional<double>> pedirValorParametro(QWidget* contexto,
                                                                  std::optional<int> decimales,
                                                                  QString equipo, ParametroControl parametro,
                                                                  QString titulo);
