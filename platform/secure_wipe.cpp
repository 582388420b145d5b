/*
 * Zeroes memory with explicit_bzero; a null pointer or zero size does nothing.
 */
#include "platform/secure_wipe.h"

#include <string.h>

namespace tavi {

void SecureWipe(void* data, size_t size)
{
    if (data && size > 0)
        explicit_bzero(data, size);
}

} // namespace tavi
