#pragma once

// The store service's product record. Its fields arrive with the store flow.
class Product {};
