#pragma once

#include "app_export.h"

#include "CodigosQrRepositorio.h"

#include "Kit/Dialogos/DialogoEditor.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class BotonDialogoPrincipal;

// Los registros de visitantes de un código: sus textos, su CSV y el diálogo que los lista.
namespace RegistrosQr {
// El texto de la píldora de un azulejo: "Pide registro · nadie aún", "1 registro", "N registros".
APP_EXPORT QString textoPildora(int registros);
// "1 persona" o "N personas".
APP_EXPORT QString personas(int n);
// Si el registro contiene la consulta (ya normalizada) en su empresa, nombre o email, sin tildes.
APP_EXPORT bool coincide(const RegistroQr& registro, const QString& consulta);
// Los retrasos que se ofrecen antes de pedir los datos, en segundos, de menor a mayor.
APP_EXPORT QList<int> retrasos();
// "Al momento" para 0, "N s" por debajo de un minuto y "N min" desde un minuto.
APP_EXPORT QString etiquetaRetraso(int segundos);
// Un campo entre comillas, con las de dentro dobladas (libcsv). Un campo que empieza por "=", "+", "-",
// "@", un tabulador o un retorno de carro lleva delante un apóstrofo: una hoja de cálculo no lo toma por
// fórmula.
APP_EXPORT QByteArray campoCsv(const QString& texto);
// La marca de orden de UTF-8, la cabecera "Fecha;Empresa;Nombre;Email" y una línea por registro en el orden
// dado, separadas por CR LF y sin fin de línea al final.
APP_EXPORT QByteArray csv(const QList<RegistroQr>& registros);
} // namespace RegistrosQr

// Las opciones de registro del diálogo de un código: el interruptor "Pedir datos a quien lo escanee" y, solo
// encendido (el hueco se anima en 220 ms), una ficha por retraso ofrecido.
class APP_EXPORT OpcionesRegistroQr final : public QWidget
{
    Q_OBJECT
public:
    OpcionesRegistroQr(bool registro, int retraso, std::function<void(bool)> alCambiarRegistro,
                       std::function<void(int)> alCambiarRetraso, QWidget* padre = nullptr);

    bool registro() const { return _registro; }
    int retraso() const { return _retraso; }
    QAbstractButton* interruptor() const { return _interruptor; }
    // Las fichas de los retrasos ("retrasoQr_<segundos>"); la elegida está marcada (`isChecked`).
    QList<QAbstractButton*> fichas() const { return _fichas; }
    // Lo que se ve del hueco de las fichas (0 a 1).
    double apertura() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _colocar();

    bool _registro;
    int _retraso;
    std::function<void(bool)> _alCambiarRegistro;
    std::function<void(int)> _alCambiarRetraso;
    QAbstractButton* _interruptor;
    QLabel* _titulo;
    QLabel* _explicacion;
    QLabel* _rotulo;
    QList<QAbstractButton*> _fichas;
    class Animacion* _hueco;
};

// El contenido del diálogo "Registros" de un código: la carga, la búsqueda (con más de 5), la lista con
// copiar y borrar, y "Exportar CSV" con todo lo cargado.
class APP_EXPORT ListaRegistrosQr final : public QWidget
{
    Q_OBJECT
public:
    using Exportar = std::function<void(QList<RegistroQr>)>;
    using PreguntarBorrar = std::function<QCoro::Task<bool>(RegistroQr)>;

    ListaRegistrosQr(CodigoQr qr, CodigosQrRepositorio* repositorio, Exportar exportar,
                     PreguntarBorrar preguntar, QWidget* padre = nullptr);

    // Lo cargado (nada mientras carga) y el error que se ve.
    const std::optional<QList<RegistroQr>>& registros() const { return _registros; }
    const std::optional<QString>& error() const { return _error; }
    QLineEdit* busqueda() const { return _busqueda; }
    QString subtitulo() const;
    // El texto que ocupa el área cuando no hay filas ("Todavía no se ha registrado nadie.", ...), o vacío.
    QString avisoArea() const;
    // Las filas que se ven ("filaRegistroQr_<id>").
    QList<QWidget*> filas() const;
    // Los botones que pone el marco.
    void ponerBotones(BotonDialogoPrincipal* exportar, QLabel* subtitulo);

    QCoro::Task<> borrar(RegistroQr registro);

private:
    QCoro::Task<> _cargar();
    void _mostrar();

    CodigoQr _qr;
    QPointer<CodigosQrRepositorio> _repositorio;
    Exportar _exportar;
    PreguntarBorrar _preguntar;
    std::optional<QList<RegistroQr>> _registros;
    std::optional<QString> _error;
    QLineEdit* _busqueda;
    QWidget* _campoBusqueda;
    QVBoxLayout* _area;
    QWidget* _cuerpo = nullptr;
    QPointer<BotonDialogoPrincipal> _botonExportar;
    QPointer<QLabel> _etiquetaSubtitulo;
};

// Abre el diálogo "Registros" y espera a que se cierre.
APP_EXPORT QCoro::Task<> mostrarRegistrosQr(QWidget* contexto, CodigoQr qr, CodigosQrRepositorio* repositorio,
                                            ListaRegistrosQr::Exportar exportar,
                                            ListaRegistrosQr::PreguntarBorrar preguntar);
