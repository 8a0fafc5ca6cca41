// host/stock/stock.hpp: the host's stock operations over b_stock_sum, as the module calls them.
//
// Every operation works inside the default transaction sqlca and ends nothing: the window that
// began the work commits or rolls back. Each answers 1 on success and -1, changing nothing, when
// no stock row matches, a quantity moves the wrong way (a negative lock or release, a booking
// whose amount and weight have opposite signs), or the change would break the stock's balance
// (see stock_row.hpp).
// Arguments are values as the module reads them from its views; a null is passed on as null.
#pragma once

#include "platform/value/value.hpp"

// Locks `amount` and `weight` (the weight, or the volume for goods charged by volume) on the space.
int f_stock_lock(const rt::Value& space_id, const rt::Value& materiel_code,
                 const rt::Value& unit_id, const rt::Value& amount, const rt::Value& weight,
                 const rt::Value& batch_no, const rt::Value& unit_status);

// Releases a lock taken by f_stock_lock.
int f_stock_unlock(const rt::Value& space_id, const rt::Value& materiel_code,
                   const rt::Value& unit_id, const rt::Value& amount, const rt::Value& weight,
                   const rt::Value& batch_no, const rt::Value& unit_status);

// Books signed deltas into the stock on hand: negative books out, positive books back in.
int f_stock_update(const rt::Value& space_id, const rt::Value& materiel_code,
                   const rt::Value& unit_id, const rt::Value& amount, const rt::Value& weight,
                   const rt::Value& batch_no, const rt::Value& unit_status, const rt::Value& spec);

namespace host::stock {

// Whether the key's stock has a row of the size grade `spec` (null and blanks alike): 1 there is
// one; 0 there is none, with sqlca.SQLErrText "库位…物料…批号…规格…没有库存记录" for the caller
// to show; -1 the select failed (SQLErrText says why). Reads only.
int StockRowOfGradeExists(const rt::Value& space_id, const rt::Value& materiel_code,
                          const rt::Value& unit_id, const rt::Value& batch_no,
                          const rt::Value& spec);

}  // namespace host::stock
