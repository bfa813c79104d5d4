#pragma once

namespace ClaveActualizaciones {

// La clave pública Ed25519 (base64) de quien firma los instaladores, la que se dio al construir.
const char* incorporada();

} // namespace ClaveActualizaciones
