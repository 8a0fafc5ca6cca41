// tests/outbound/workflow/warehouse.hpp: the small warehouse the randomized workflow runs on,
// seeded by SQL into the database sqlca is connected to.
//
// Clients C1 and C2 go through confirmation (if_check "1"), C3 does not ("0"). Warehouse W1 holds
// sections of C1 and C2, W2 one of C3 and one shared by everybody. Each client owns a material
// charged by weight ("001") and one by volume ("002"), each in two batches: batch 1 lies on an
// own space and on a shared one, batch 2 on a second own space. Orders of 1 to 3 lines ask for
// random amounts, some beyond what the stock holds. Employees E1 and E2 are the keepers; the
// users are clerk1 and boss.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace workflow {

// Seeds the master data, the stock and `orders` orders drawn from `seed`. Answers "" or what
// failed.
std::string SeedWarehouse(uint32_t seed, int orders);

// A fresh database file at `path` (any old one removed) with the schema and the warehouse of
// `seed`, sqlca connected to it. Answers "" or what failed.
std::string CreateWarehouse(const std::string& path, uint32_t seed);

// The ids of every storage space, and the typed parts a clerk might try ("A-0", "D").
const std::vector<std::string>& SpaceTexts();

}  // namespace workflow
