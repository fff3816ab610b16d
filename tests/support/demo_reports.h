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

// The first page of the demo's balance list, its fourth sheet, of every
// customer by city and name, with LF line ends: the report header, the
// page header, the groups of the first cities and the page footer, in
// thirty lines.
inline const std::string BALANCE_LIST_FIRST_PAGE =
    "  Customer balances by city\n"
    "  \n"
    "  City / customer                      Balance\n"
    "  --------------------------------------------\n"
    "  Ashford Vale\n"
    "    Blackwood     Emrys                  27.75\n"
    "    Fairbairn     Jonah               1,500.00\n"
    "    Glendinning   Yara                  150.00\n"
    "    Kilbride      Noor                    0.00\n"
    "    Merriman      Astrid                333.00\n"
    "    Quarrie       Lotte               1,120.65\n"
    "    Underhill     Greta                   0.00\n"
    "      7 customers                     3,131.40\n"
    "  \n"
    "  Elmbridge\n"
    "    Abernethy     Clara               1,250.00\n"
    "    Cresswell     Hanna               1,890.00\n"
    "    Eastlake      Priya                  87.20\n"
    "    Fenwick       Arlo                  720.80\n"
    "    Jessop        Anselm                 12.30\n"
    "    Kershaw       Odile                -210.40\n"
    "    O'Rourke      Delphine              230.40\n"
    "    Pickering     Lucan               2,200.00\n"
    "    Thistlewood   Marius                640.25\n"
    "      9 customers                     6,820.55\n"
    "  \n"
    "  Harwell Bay\n"
    "    Ashworth      Tilde                 410.00\n"
    "  \n"
    "                                Page 1 of 3\n"
    "\f";

}  // namespace mivo::test
