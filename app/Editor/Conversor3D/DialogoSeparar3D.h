#pragma once

#include "Kit/Dialogos/DialogoEditor.h"
#include "Plataforma/Conversor3D/ServidorSeparar3D.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class MarcoDialogoEditor;
class TamanoAnimadoDialogo;
class VistaWeb;

struct OpcionesSeparar3D
{
    // Sin la página (las pruebas hacen de página contra el servidor de verdad).
    bool conPagina = true;
    std::chrono::milliseconds limiteEntrada = std::chrono::seconds(25);
    std::chrono::milliseconds limiteIslas = std::chrono::seconds(90);
    std::chrono::milliseconds limiteModelos = std::chrono::seconds(90);
};

// El diálogo que separa un GLB en los modelos que trae: busca las islas en la página, enseña una tarjeta
// con la miniatura de cada una para marcarlas, y exporta las marcadas (cada una en su archivo o juntas en
// uno). Se cierra con la lista de archivos GLB (el de entrada tal cual si no hay qué separar, si se elige
// "Usar el archivo entero" o si algo falla antes de elegir) o sin nada.
class DialogoSeparar3D final : public QWidget, public MedidaDialogoEditor
{
    Q_OBJECT
public:
    enum class Fase
    {
        buscando,
        eligiendo,
        preparando,
        error
    };
    using Opciones = OpcionesSeparar3D;

    DialogoSeparar3D(QByteArray glb, QString nombre, bool soloUno, ContextoDialogoEditor contexto,
                     OpcionesSeparar3D opciones = {});
    ~DialogoSeparar3D() override;

    Fase fase() const { return _fase; }
    const QList<Conversor3D::ModeloEncontrado>& encontrados() const { return _encontrados; }
    const QSet<int>& elegidos() const { return _elegidos; }
    bool juntos() const { return _juntos; }
    Conversor3D::ServidorSeparar3D* servidor() const { return _servidor.get(); }
    // La dirección de la página mientras el servidor escucha.
    QString direccion() const { return _direccion; }
    MarcoDialogoEditor* marco() const { return _marco; }
    // El de su tarjeta en la ventana: el ancho cambia de una fase a otra.
    QSize sizeHint() const override;
    // El que se ve: al cambiar de tarjeta va de un tamaño al otro en 220 ms.
    QSize tamanoDialogo(QSize ventana) const override;
    TamanoAnimadoDialogo* tamanoAnimado() const { return _tamano; }

    void alternar(int modelo);
    void todos();
    void ninguno();
    void ponerJuntos(bool juntos);
    // El texto del botón principal mientras se elige.
    QString textoPrincipal() const;
    QString textoEspera() const;
    // "Usar el archivo entero".
    void usarEntero();
    // "Cancelar": sin resultado, y la página y el servidor se cierran ya.
    void cancelar();
    // El botón principal mientras se elige.
    void usar();

private:
    QCoro::Task<> _arrancar();
    QCoro::Task<> _usar();
    void _terminar(QList<QByteArray> resultado);
    void _cerrarTodo();
    void _redibujar();
    QWidget* _contenidoEligiendo();

    QByteArray _glb;
    QString _nombre;
    bool _soloUno;
    ContextoDialogoEditor _contexto;
    Opciones _op;
    std::unique_ptr<Conversor3D::ServidorSeparar3D> _servidor;
    QPointer<VistaWeb> _web;
    QString _direccion;
    Fase _fase = Fase::buscando;
    // La fase de la tarjeta a la vista.
    Fase _faseDibujada = Fase::buscando;
    QList<Conversor3D::ModeloEncontrado> _encontrados;
    QSet<int> _elegidos;
    bool _juntos = false;
    bool _terminado = false;
    bool _cerrado = false;
    QPointer<MarcoDialogoEditor> _marco;
    TamanoAnimadoDialogo* _tamano;
};

// "Modelo 3" y "1,2 k triángulos": los textos de la tarjeta de un modelo.
QString textoTriangulos(int triangulos);

// Muestra el diálogo y espera la lista de archivos (nada si se cierra sin resultado).
QCoro::Task<std::optional<QList<QByteArray>>> separarModelos3D(QWidget* contexto, QByteArray glb,
                                                               QString nombre, bool soloUno,
                                                               OpcionesSeparar3D opciones = {});
