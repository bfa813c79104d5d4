#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class UsuariosRepositorio;

namespace CrearUsuarioScreenInterno {
class AvatarGrande;
class TarjetaRol;
} // namespace CrearUsuarioScreenInterno

// Formulario de alta directa de una cuenta, sin solicitud: foto, nombre, correo, empresa, contraseña y rol.
// Crear hace la cuenta, la empresa (si hay texto), la fila `usuarios` y los derechos por defecto; cierra
// su diálogo con verdadero tras crear y sin valor al cerrarlo sin crear.
//
//   ┌──────────────────────────────────────────────┐
//   │ [👤+] Crear Usuario                       [×] │ banda en degradado de la marca
//   │       Añade un nuevo miembro al sistema       │
//   ├──────────────────────────────────────────────┤
//   │                  ( foto )                     │ 180 px en un aro de 4
//   │ Nombre completo   [                        ]  │
//   │ Correo electrónico[                        ]  │
//   │ Empresa           [                        ]  │
//   │ Contraseña        [••••••              👁]  │
//   │ Rol del usuario   [ Usuario ] [ Admin ]       │
//   ├──────────────────────────────────────────────┤
//   │                     Cancelar  [✓ Crear usuario]│
//   └──────────────────────────────────────────────┘
class APP_EXPORT CrearUsuarioScreen final : public QWidget
{
    Q_OBJECT
public:
    // Elige el fichero de la foto (sin él, el diálogo de ficheros); vacío si se cancela.
    using SelectorImagen = std::function<QString(QWidget* contexto)>;
    static void fijarSelectorImagen(SelectorImagen selector);
    static constexpr int anchoMaximo = 520;

    explicit CrearUsuarioScreen(UsuariosRepositorio* repositorio, QWidget* padre = nullptr);

    QLineEdit* campoNombre() const { return _nombre; }
    QLineEdit* campoEmail() const { return _email; }
    QLineEdit* campoEmpresa() const { return _empresa; }
    QLineEdit* campoPassword() const { return _password; }
    QAbstractButton* botonOjo() const { return _ojo; }
    QAbstractButton* botonCrear() const { return _crear; }
    QAbstractButton* botonCancelar() const { return _cancelar; }
    QAbstractButton* botonCerrar() const { return _cerrar; }
    QWidget* tarjetaRol(const QString& rol) const;
    QWidget* avatar() const;
    const QString& rol() const { return _rol; }
    void setRol(const QString& rol);
    bool guardando() const { return _guardando; }
    bool subiendo() const { return _subiendo; }
    bool passwordOculta() const { return _ocultarPassword; }
    const QString& imagenUrl() const { return _imagenUrl; }

    // Elige una foto y la sube; da su URL o nada.
    QCoro::Task<std::optional<QString>> seleccionarYSubirImagen();
    QCoro::Task<> crearUsuario();

private:
    void _construir();
    void _actualizar();

    QPointer<UsuariosRepositorio> _repositorio;
    QString _rol = QStringLiteral("usuario");
    bool _ocultarPassword = true;
    bool _guardando = false;
    bool _subiendo = false;
    QString _imagenUrl;
    QLineEdit* _nombre = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _empresa = nullptr;
    QLineEdit* _password = nullptr;
    QAbstractButton* _ojo = nullptr;
    QAbstractButton* _crear = nullptr;
    QAbstractButton* _cancelar = nullptr;
    QAbstractButton* _cerrar = nullptr;
    CrearUsuarioScreenInterno::AvatarGrande* _avatar = nullptr;
    CrearUsuarioScreenInterno::TarjetaRol* _rolUsuario = nullptr;
    CrearUsuarioScreenInterno::TarjetaRol* _rolAdmin = nullptr;
};

// Abre el formulario en un diálogo (un clic fuera no lo cierra; a lo sumo 520 de ancho, 24 de los lados y
// 40 de arriba y abajo); verdadero si creó la cuenta.
APP_EXPORT QCoro::Task<bool> mostrarCrearUsuario(QWidget* contexto, UsuariosRepositorio* repositorio);
