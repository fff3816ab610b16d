// Reports of the demo that tests compare byte for byte, whichever program writes them.
#pragma once

#include <string>

namespace mivo::test {

// The phone list, the demo's second sheet, of the customers of Elmbridge by
// name, with the demo configuration's LF line ends.
inline const std::string ELMBRIDGE_PHONE_LIST =
    "  Abernethy     Clara       Tel. 555-0101  Elmbridge     1250.00 \n"
    "  Cresswell     Hanna       Tel. 555-0127  Elmbridge     1890.00 \n"
    "  Eastlake      Priya       Tel. 555-0105  Elmbridge     87.20   \n"
    "  Fenwick       Arlo        Tel. 555-0130  Elmbridge     720.80  \n"
    "  Jessop        Anselm      Tel. 555-0110  Elmbridge     12.30   \n"
    "  Kershaw       Odile       Tel. 555-0135  Elmbridge     -210.40 \n"
    "  O'Rourke      Delphine    Tel. 555-0115  Elmbridge     230.40  \n"
    "  Pickering     Lucan       Tel. 555-0140  Elmbridge     2200.00 \n"
    "  Thistlewood   Marius      Tel. 555-0120  Elmbridge     640.25  \n"
    "\f";

}  // namespace mivo::test
