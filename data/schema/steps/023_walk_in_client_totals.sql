-- Step 23: the monthly client totals keep sales without a client under ClientId -1, since ClientId 0
-- is the walk-in client the POS close-off sells to. Until now no set had a walk-in client, so every
-- row under 0 is a sale without a client.
UPDATE R_SaleClientMonth SET ClientId = -1 WHERE ClientId = 0;
