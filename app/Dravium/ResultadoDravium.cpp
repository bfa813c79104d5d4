/*
 * Maps each failure reason to a title, a longer explanation, a flag for involving an administrator
 * and a name. The mappings are independent switches and one comparison over the same stored value,
 * so a new reason needs an entry in each switch and a decision in requiereAdministrador(). No
 * switch has a default branch, which lets compilers warn about a reason left out. A value outside
 * the enum gives an empty string.
 */
#include "ResultadoDravium.h"

using namespace Qt::StringLiterals;

QString MotivoErrorDravium::titulo() const
{
    switch (_valor) {
    case sinTokenUsuario:
        return u"Tu usuario no tiene acceso al cloud"_s;
    case sinIdInstalacion:
        return u"Instalación sin vincular al cloud"_s;
    case noAutorizado:
        return u"El cloud ha rechazado tu acceso"_s;
    case noEncontrado:
        return u"No encontrada en el cloud"_s;
    // A default-constructed ResultadoDravium also carries this reason, so the title can stand for
    // an operation that has no result yet; only its detail, "Sin resultado", tells them apart.
    case sinConexion:
        return u"No se ha podido conectar con el cloud"_s;
    case errorServidor:
        return u"El cloud ha devuelto un error"_s;
    case valorFueraDeRango:
        return u"Valor fuera del rango permitido"_s;
    case noModificable:
        return u"Este parámetro no se puede modificar"_s;
    case respuestaInvalida:
        return u"Respuesta inesperada del cloud"_s;
    }
    return {};
}

QString MotivoErrorDravium::explicacion() const
{
    switch (_valor) {
    case sinTokenUsuario:
        // Adjacent literals are joined before the _s suffix applies, so the pieces form one
        // QString and the space at the end of each piece is what separates the words.
        return u"No tienes configurado el token de identificación en cloud, así que no se pueden consultar "
               u"las "
               u"alarmas de esta instalación. Ponte en contacto con un administrador para que te lo asigne."_s;
    case sinIdInstalacion:
        return u"Esta instalación no tiene configurado su identificador en cloud, así que no hay de dónde "
               u"leer "
               u"sus alarmas. Ponte en contacto con un administrador para que lo complete."_s;
    case noAutorizado:
        return u"El token de identificación en cloud de tu usuario no es válido o ya no tiene permiso sobre "
               u"esta "
               u"instalación. Ponte en contacto con un administrador para que lo revise."_s;
    case noEncontrado:
        return u"El cloud no reconoce esta instalación. Puede que su identificador esté mal configurado. "
               u"Ponte en "
               u"contacto con un administrador."_s;
    case sinConexion:
        return u"Comprueba tu conexión a internet y vuelve a intentarlo. Si el problema continúa, el "
               u"servicio "
               u"puede estar caído temporalmente."_s;
    case errorServidor:
        return u"El servicio del cloud no ha podido atender la consulta. Vuelve a intentarlo en unos "
               u"minutos; si "
               u"sigue fallando, avisa a un administrador."_s;
    case valorFueraDeRango:
        return u"El valor introducido está fuera del rango que admite este parámetro. Corrígelo y vuelve a "
               u"intentarlo."_s;
    case noModificable:
        return u"El cloud no permite escribir en este parámetro con tu usuario. Ponte en contacto con un "
               u"administrador si crees que deberías poder."_s;
    case respuestaInvalida:
        return u"El cloud ha contestado en un formato que la aplicación no entiende. Avisa a un "
               u"administrador "
               u"para que lo revise."_s;
    }
    return {};
}

// Works by exclusion: the three listed reasons are those whose text first asks the user to retry
// or correct the value. Any other reason gives true, so noEncontrado does, and so would a newly
// added one until it is listed here.
bool MotivoErrorDravium::requiereAdministrador() const
{
    return _valor != sinConexion && _valor != errorServidor && _valor != valorFueraDeRango;
}

// The strings repeat the enumerator spellings by hand, so renaming an enumerator does not change
// what is logged.
QString MotivoErrorDravium::nombre() const
{
    switch (_valor) {
    case sinTokenUsuario:
        return u"sinTokenUsuario"_s;
    case sinIdInstalacion:
        return u"sinIdInstalacion"_s;
    case noAutorizado:
        return u"noAutorizado"_s;
    case noEncontrado:
        return u"noEncontrado"_s;
    case sinConexion:
        return u"sinConexion"_s;
    case errorServidor:
        return u"errorServidor"_s;
    case valorFueraDeRango:
        return u"valorFueraDeRango"_s;
    case noModificable:
        return u"noModificable"_s;
    case respuestaInvalida:
        return u"respuestaInvalida"_s;
    }
    return {};
}
