#pragma once

#include "Editor/Conversor3D/ModeloConversion.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Plataforma/Conversor3D/ConversorNativo3D.h"
#include "Plataforma/Conversor3D/PiezasGlb.h"
#include "Plataforma/Resultado.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class MarcoDialogoEditor;
class QLabel;
class QTimer;
class TamanoAnimadoDialogo;

Q_DECLARE_METATYPE(Conversor3D::ErrorConversion)

// El archivo que se convierte.
struct DialogoConversion
{
    QString ruta;
    QString nombre;
    qint64 tamano = 0;
    bool es3dm = false;
};

// Lo que arranca un trabajo: el programa conversor (si lo hay y es un .3dm) o la página web.
struct PeticionConversion
{
    QString entrada;
    bool es3dm = false;
    Conversor3D::CalidadConversion calidad = Conversor3D::CalidadConversion::alta;
    int nivel = 0;
    std::optional<QString> nativo;
    QSet<int> sinCapas;
    std::function<void(Conversor3D::FaseConversion)> alFase;
    std::function<void(double)> alProgreso;
};

// El diálogo "Convertir a GLB" / "Preparar modelo": calidad, nivel de piezas o capas de Rhino, y luego los
// pasos con su avance y los tamaños. Se cierra con los bytes del GLB, con un `ErrorConversion` o sin nada.
class DialogoConversion3D final : public QWidget, public MedidaDialogoEditor
{
    Q_OBJECT
public:
    using Fabrica = std::function<std::unique_ptr<Conversor3D::TrabajoConversion>(const PeticionConversion&)>;
    struct Opciones
    {
        // Por omisión: el programa conversor para un .3dm cuando está, si no la página web.
        Fabrica fabrica;
        // Por omisión, `rutaConversorNativo`.
        std::function<std::optional<QString>()> buscarNativo;
        std::function<QCoro::Task<QList<Conversor3D::NivelPiezas>>(QString)> leerNiveles;
        std::function<QCoro::Task<QList<Conversor3D::CapaRhino>>(QString, QString)> leerCapas;
        std::chrono::milliseconds limite = std::chrono::seconds(900);
        std::chrono::milliseconds pausaFinal = std::chrono::milliseconds(900);
    };

    DialogoConversion3D(DialogoConversion archivo, ContextoDialogoEditor contexto, Opciones opciones);
    DialogoConversion3D(DialogoConversion archivo, ContextoDialogoEditor contexto);
    ~DialogoConversion3D() override;

    static Fabrica fabricaPorOmision();

    // Estado, para quien lo mira (y las pruebas).
    Conversor3D::CalidadConversion calidad() const { return _calidad; }
    void elegirCalidad(Conversor3D::CalidadConversion calidad);
    const std::optional<QList<Conversor3D::NivelPiezas>>& niveles() const { return _niveles; }
    std::optional<Conversor3D::NivelPiezas> nivelElegido() const { return _nivel; }
    void elegirNivel(const Conversor3D::NivelPiezas& nivel);
    const std::optional<QList<Conversor3D::CapaRhino>>& capas() const { return _capas; }
    const QSet<int>& capasFuera() const { return _fuera; }
    void alternar(int posicion);
    void todas();
    void ninguna();
    bool conNativo() const { return _nativo.has_value(); }
    bool enMarcha() const { return _trabajo != nullptr; }
    std::optional<Conversor3D::FaseConversion> fase() const { return _fase; }
    std::optional<double> progreso() const { return _progreso; }
    const std::optional<QByteArray>& resultado() const { return _resultado; }
    QList<Conversor3D::FaseConversion> pasos() const;
    QList<ModeloConversion::EstadoPaso> estados() const;
    // El texto de cada paso como se ve ("Interpretando el modelo de Rhino · 40 %").
    QStringList textosPasos() const;
    QString textoPie() const;
    bool puedeEmpezar() const;
    MarcoDialogoEditor* marco() const { return _marco; }
    // El que se ve: al cambiar de contenido va de un tamaño al otro en 220 ms (salida cúbica).
    QSize tamanoDialogo(QSize ventana) const override;
    TamanoAnimadoDialogo* tamanoAnimado() const { return _tamano; }
    // Lo que se ve de los pasos: la fracción que marca la barra ahora (nada sin barra), los iconos y el pie.
    std::optional<double> avanceMostrado() const;
    QList<QWidget*> iconosPasos() const;
    QLabel* pie() const;
    Conversor3D::TrabajoConversion* trabajo() const { return _trabajo.get(); }

    // "Convertir" / "Preparar".
    void empezar();

private:
    QCoro::Task<> _leerNiveles();
    QCoro::Task<> _leerCapas();
    QCoro::Task<> _empezar();
    void _cerrarTrabajo();
    void _redibujar();
    QWidget* _opciones();
    QWidget* _piezasGlb();
    QWidget* _capasRhino();
    QWidget* _progresoVista();
    void _actualizarProgreso();
    void _colocarVistaTrabajo();

    DialogoConversion _archivo;
    ContextoDialogoEditor _contexto;
    Opciones _op;
    Conversor3D::CalidadConversion _calidad;
    std::optional<QList<Conversor3D::NivelPiezas>> _niveles;
    std::optional<Conversor3D::NivelPiezas> _nivel;
    std::optional<QString> _nativo;
    std::optional<QList<Conversor3D::CapaRhino>> _capas;
    QSet<int> _fuera;
    std::unique_ptr<Conversor3D::TrabajoConversion> _trabajo;
    std::shared_ptr<Conversor3D::TrabajoConversion> _trabajoCerrado;
    std::optional<Conversor3D::FaseConversion> _fase;
    std::optional<double> _progreso;
    std::optional<QByteArray> _resultado;
    QPointer<MarcoDialogoEditor> _marco;
    TamanoAnimadoDialogo* _tamano;
    QList<QPointer<QWidget>> _iconosPasos;
    QList<QPointer<QLabel>> _textosPasos;
    QPointer<QWidget> _barra;
    QPointer<QLabel> _pie;
    // La vista de la tarjeta a la vista: 0 las opciones, 1 los pasos, 2 los tamaños.
    int _vistaDibujada = 0;
    bool _cerrado = false;
};

// Muestra el diálogo y espera: los bytes, nada (cancelado) o el error de la conversión.
QCoro::Task<Resultado<std::optional<QByteArray>, Conversor3D::ErrorConversion>>
convertirModelo3D(QWidget* contexto, qint64 tamano, bool es3dm, QString nombre, QString ruta,
                  DialogoConversion3D::Opciones opciones = {});
