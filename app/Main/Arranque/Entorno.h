#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fallo de la configuración de entorno: solo el texto del mensaje, sin códigos.
struct ErrorEntorno
{
    QString mensaje;
};

// Configuración de entorno de la ejecución, leída una vez de "entorno/entorno.json": el entorno
// activo de los que hay bajo "entornos". Una vez cargada no cambia ni se recarga.
class APP_EXPORT Entorno
{
public:
    static const QString archivo;   // "entorno/entorno.json"
    static const QString plantilla; // "entorno/entorno.sample.json"

    // Lee y valida el activo "entorno/entorno.json"; si ya hay una configuración cargada no hace nada.
    static Resultado<Nada, ErrorEntorno> cargar();
    // Igual que `cargar`, leyendo el fichero de `ruta` (los mensajes siguen nombrando el activo).
    static Resultado<Nada, ErrorEntorno> cargarDesde(const QString& ruta);
    static bool cargado();

    // Valores del entorno activo; fallan con el mensaje de "no cargado" antes de `cargar`.
    static Resultado<QString, ErrorEntorno> supabaseUrl();
    static Resultado<QString, ErrorEntorno> supabaseAnonKey();
    static Resultado<QString, ErrorEntorno> hostConectividad();
    static Resultado<bool, ErrorEntorno> actualizacionesHabilitadas();
    // URL base del cloud de dispositivos: la clave opcional "urlNube" del entorno activo, recortada;
    // vacía cuando el entorno no la da.
    static Resultado<QString, ErrorEntorno> urlNube();
    // Plantilla de URL de las teselas de los mapas ({s}, {z}, {x}, {y}, {r}), con la clave del servicio:
    // la clave opcional "plantillaTeselas"; vacía sin ella (los mapas muestran solo su fondo). Nunca va
    // al registro.
    static Resultado<QString, ErrorEntorno> plantillaTeselas();
    // Correo de soporte y dirección postal de la empresa para la pestaña de inicio: las claves opcionales
    // "correoSoporte" y "direccionPostal"; vacías sin ellas (no se muestran).
    static Resultado<QString, ErrorEntorno> correoSoporte();
    static Resultado<QString, ErrorEntorno> direccionPostal();

    // Dirección base del servicio de previsiones del tiempo: la clave opcional "urlTiempo" (http o https con
    // host); vacía sin ella (se usa la del servicio público). La web del fabricante que va en el User-Agent
    // de sus peticiones: la clave opcional "webFabricante"; vacía sin ella (la de siempre).
    static Resultado<QString, ErrorEntorno> urlTiempo();
    static Resultado<QString, ErrorEntorno> webFabricante();
    // Los puertos serie virtuales que se añaden a la lista del escáner Modbus: la clave opcional
    // "puertosSerieExtra", una lista de nombres (la llena el devstack); vacía sin ella. Lo que no es texto se
    // ignora.
    static Resultado<QStringList, ErrorEntorno> puertosSerieExtra();
    // El servidor de las páginas de aterrizaje de los códigos QR (lo que va entre "https://" y el código de
    // cada imagen QR): la clave opcional "hostQr", un nombre de servidor con su puerto si lo lleva; vacío sin
    // ella.
    static Resultado<QString, ErrorEntorno> hostQr();

    // Mensaje de lectura antes de cargar.
    static QString mensajeNoCargado();

    // Solo para pruebas: vuelve al estado sin cargar.
    static void olvidarParaPruebas();
};

// URL pública de un objeto de un bucket: supabaseUrl + "/storage/v1/object/public/" + bucket + "/" + ruta.
// No codifica nada: quien pase caracteres reservados los codifica antes.
APP_EXPORT Resultado<QString, ErrorEntorno> urlPublicaStorage(const QString& bucket, const QString& ruta);
